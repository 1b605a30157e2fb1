#pragma once
#include <random>

#include "sudoku/Grid.h"
#include "sudoku/Logic.h"
#include "sudoku/Puzzle.h"

// Uniform 0..8 from the engine's raw output (rejection sampling, no modulo bias).
// Written out rather than std::uniform_int_distribution so that a seed gives the same
// puzzle with every standard library.
int RandomBelow9(std::mt19937_64& rng);

// Clears the grid and makes 21 attempts to place a random digit in a random cell;
// a digit that would repeat in its column, row or box is taken back. At most 21
// digits end up placed and the grid stays valid.
void SeedGrid(std::mt19937_64& rng, TGrid& grid);

// Revealed cells per level: 42, 32, 25 for levels 1, 2, 3. Other levels are clamped.
int RevealedCells(int level);

// Uniform 0..n-1 for n >= 1, drawn the same way as RandomBelow9.
int RandomBelow(std::mt19937_64& rng, int n);

// The hardest technique a level allows: singles for 1, locked candidates and subsets
// for 2, everything the logical solver knows for 3.
Technique HardestAllowed(int level);

// A grade fits a level when the level's techniques solve the puzzle and, above Easy,
// singles alone do not.
bool FitsLevel(int level, const TGrade& grade);

// Seeds and solves until the solver completes a grid.
void MakeSolvedGrid(std::mt19937_64& rng, TGrid& solution);

// Empties cells of the solution in a random order, each only while the puzzle keeps
// exactly one solution, until the level's number of givens is left. True when it got
// there and the puzzle fits the level; `puzzle` then holds it.
bool CarvePuzzle(int level, std::mt19937_64& rng, const TGrid& solution, TGrid& puzzle);

// A stored puzzle of the level, redrawn at random: digits renamed, rows and columns
// shuffled inside their bands and stacks, bands and stacks shuffled, maybe mirrored
// on the diagonal. None of that changes the number of solutions or the logic needed.
void FallbackPuzzle(int level, std::mt19937_64& rng, TGrid& solution, TGrid& given);

// Makes complete grids and carves them until a puzzle fits the level: one solution,
// the level's number of givens (42, 32, 25), the level's logic. After a bounded number
// of grids it takes the stored fallback, so it always returns. The caller seeds rng;
// equal seeds give equal puzzles.
void MakePuzzleGrids(int level, std::mt19937_64& rng, TGrid& solution, TGrid& given);

// A new game of the level from MakePuzzleGrids: the revealed cells are its givens, all
// others empty player cells.
TPuzzle GeneratePuzzle(int level, std::mt19937_64& rng);

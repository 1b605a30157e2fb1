#pragma once
#include <random>

#include "sudoku/Cell.h"
#include "sudoku/Grid.h"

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

// Seeds and solves until the solver completes a grid, then reveals the level's number
// of cells of it in `given` (the rest stay 0). The caller seeds rng; equal seeds give
// equal puzzles.
void MakePuzzleGrids(int level, std::mt19937_64& rng, TGrid& solution, TGrid& given);

// MakePuzzleGrids, then loads the board: revealed cells become fixed, all others empty
// player cells. The cells keep their colour sets.
void GeneratePuzzle(int level, std::mt19937_64& rng, TGrid& solution, TGrid& given,
                    TBoard& board);

// "easy", "medium", "hard" for levels 1, 2, 3; "" for anything else.
const char* DifficultyName(int level);

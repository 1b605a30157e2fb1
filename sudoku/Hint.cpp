#include "sudoku/Hint.h"

#include <cstddef>

#include "sudoku/Units.h"

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

std::string Digit(int d) { return std::string(1, static_cast<char>('0' + d)); }

// "2 and 7", "2, 5 and 7".
std::string DigitList(TMask digits) {
    std::string out;
    int left = BitCount(digits);
    for (int d = 1; d <= 9; ++d) {
        if (!(digits & (1u << d))) continue;
        out += Digit(d);
        --left;
        if (left > 1) out += ", ";
        if (left == 1) out += " and ";
    }
    return out;
}

// "rows 2 and 7", "columns 1, 4 and 8".
std::string LineList(const std::array<std::int8_t, 3>& lines) {
    TMask numbers = 0;
    for (std::int8_t u : lines) {
        if (u >= 0) numbers |= static_cast<TMask>(1u << (u % 9 + 1));
    }
    return (lines[0] >= kRowUnit ? "rows " : "columns ") + DigitList(numbers);
}

// Short enough for one line of the strip below the board.
std::string Sentence(const TStep& s) {
    const std::string d = Digit(s.Digit);
    switch (s.Tech) {
        case Technique::NakedSingle:
            return d + " is the only digit left for this cell.";
        case Technique::HiddenSingle:
            return "In " + UnitName(s.Unit) + ", the " + d + " fits only in this cell.";
        case Technique::Pointing:
            return "The " + d + " of " + UnitName(s.Unit) + " is in " + UnitName(s.Unit2) +
                   ", so no other " + d + " fits " + UnitName(s.Unit2) + ".";
        case Technique::Claiming:
            return "The " + d + " of " + UnitName(s.Unit) + " is in " + UnitName(s.Unit2) +
                   ", so no other " + d + " fits that box.";
        case Technique::NakedPair:
        case Technique::NakedTriple:
            return "These cells hold only " + DigitList(s.Digits) + ", so the rest of " +
                   UnitName(s.Unit) + " can't.";
        case Technique::HiddenPair:
        case Technique::HiddenTriple:
            return "In " + UnitName(s.Unit) + " " + DigitList(s.Digits) +
                   " fit only here, so these cells hold nothing else.";
        case Technique::XWing:
        case Technique::Swordfish:
            return "The " + d + " of " + LineList(s.BaseLines) + " is in " + LineList(s.CoverLines) +
                   ", so no other " + d + " fits those " +
                   (s.CoverLines[0] >= kRowUnit ? "rows." : "columns.");
        case Technique::XYWing:
            return "Either way, one partner of the middle cell is " + d + ", so cells seeing both can't be " +
                   d + ".";
    }
    return "";
}

void LightStep(THint& hint) {
    const TStep& s = hint.Found;
    for (int k = 0; k < s.ProofCount; ++k) hint.Lit[s.Proof[At(k)]] = true;
    for (int k = 0; k < s.RemovedCount; ++k) hint.Lit[s.Removed[At(k)].Cell] = true;
    if (s.Places()) hint.Lit[At(s.Cell)] = true;
}

}  // namespace

std::string UnitName(int unit) {
    if (unit < kRowUnit) return "column " + Digit(unit + 1);
    if (unit < kBoxUnit) return "row " + Digit(unit - kRowUnit + 1);
    const int b = unit - kBoxUnit;
    if (b == 4) return "the centre box";
    static const char* const kBand[3] = {"top", "middle", "bottom"};
    static const char* const kStack[3] = {"left", "middle", "right"};
    return std::string("the ") + kBand[b % 3] + " " + kStack[b / 3] + " box";
}

THint MakeHint(const TGrid& givens, const TGrid& digits, THintMemory& memory) {
    THint hint;
    if (memory.Givens != givens) memory = THintMemory{givens, {}};

    TGrid solution{};
    const int solutions = CountSolutions(givens, 2, &solution);
    if (solutions == 0) {
        hint.What = THint::NoSolution;
        hint.Text = "These givens allow no solution.";
        return hint;
    }
    if (solutions == 1) {
        for (int i = 0; i < 81; ++i) {
            const int v = digits[At(i)];
            if (v != 0 && v != solution[At(i)]) {
                hint.What = THint::WrongDigit;
                hint.WrongCell = i;
                hint.Lit[At(i)] = true;
                hint.Text = "The " + Digit(v) + " in this cell is not the solution's digit.";
                return hint;
            }
        }
    } else if (CountSolutions(digits, 1) == 0) {
        hint.What = THint::NoSolution;
        hint.Text = "Some digit on the board fits no solution.";
        return hint;
    }

    TCandidates state = TCandidates::FromGrid(digits);
    if (solutions == 1) {
        // What earlier hints removed stays true: it is false of the one solution.
        for (int i = 0; i < 81; ++i) state.Mask[At(i)] &= static_cast<TMask>(~memory.RuledOut[At(i)]);
    }
    if (!FindStep(state, hint.Found)) {
        hint.What = solutions == 1 ? THint::NoStep : THint::Ambiguous;
        hint.Text = solutions == 1 ? "No step of logic leads on from here."
                                   : "This puzzle has more than one solution.";
        return hint;
    }
    hint.What = THint::Step;
    if (solutions == 1) {
        for (int k = 0; k < hint.Found.RemovedCount; ++k) {
            const auto& r = hint.Found.Removed[At(k)];
            memory.RuledOut[r.Cell] |= r.Digits;
        }
    }
    LightStep(hint);
    hint.Text = Sentence(hint.Found);
    return hint;
}

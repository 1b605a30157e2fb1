#include "sudoku/PuzzleMaker.h"

#include <algorithm>

#include "sudoku/Generator.h"

TPuzzleMaker::TPuzzleMaker(std::uint64_t seed) {
    for (int level = 1; level <= kLevels; ++level) {
        // seed_seq's output is fixed by the standard, so a seed means the same
        // streams with every standard library.
        std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                          static_cast<std::uint32_t>(level)};
        Slots[static_cast<std::size_t>(level - 1)].Rng.seed(seq);
    }
    Worker = std::jthread([this](std::stop_token stop) { Run(stop); });
}

TPuzzleMaker::~TPuzzleMaker() {
    Worker.request_stop();
    Changed.notify_all();
}

bool TPuzzleMaker::Ready(int level) const {
    std::lock_guard<std::mutex> hold(Lock);
    return Slots[static_cast<std::size_t>(std::clamp(level, 1, kLevels) - 1)].Full;
}

void TPuzzleMaker::Take(int level, TGrid& solution, TGrid& given) {
    level = std::clamp(level, 1, kLevels);
    Slot& slot = Slots[static_cast<std::size_t>(level - 1)];
    std::unique_lock<std::mutex> hold(Lock);
    if (!slot.Full) {
        Wanted = level;
        Changed.notify_all();
        Changed.wait(hold, [&] { return slot.Full; });
        Wanted = 0;
    }
    solution = slot.Solution;
    given = slot.Given;
    slot.Full = false;
    Changed.notify_all();
}

void TPuzzleMaker::Run(std::stop_token stop) {
    std::unique_lock<std::mutex> hold(Lock);
    for (;;) {
        // A level someone waits for first, then the first empty one.
        int level = 0;
        const bool any = Changed.wait(hold, stop, [&] {
            level = Wanted != 0 && !Slots[static_cast<std::size_t>(Wanted - 1)].Full ? Wanted : 0;
            for (int l = 1; l <= kLevels && level == 0; ++l) {
                if (!Slots[static_cast<std::size_t>(l - 1)].Full) level = l;
            }
            return level != 0;
        });
        if (!any) return;
        Slot& slot = Slots[static_cast<std::size_t>(level - 1)];
        std::mt19937_64 rng = slot.Rng;
        hold.unlock();
        TGrid solution{}, given{};
        const bool made = MakePuzzleGrids(level, rng, solution, given, stop);
        hold.lock();
        if (!made) return;
        slot.Rng = rng;
        slot.Solution = solution;
        slot.Given = given;
        slot.Full = true;
        Changed.notify_all();
    }
}

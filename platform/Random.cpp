/*
 * Wraps one engine whose clock seeding is skipped once a seed is pinned.
 */
#include "platform/Random.h"

#include <chrono>

void Random::Seed(std::uint64_t seed) {
    Eng.seed(seed);
    Pinned = true;
}

void Random::Reseed() {
    if (Pinned) return;
    const auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Eng.seed(static_cast<std::uint64_t>(t));
}

int Random::Below(int n) {
    // The distribution needs a non-empty range; this path draws nothing from the engine.
    if (n <= 1) return 0;
    std::uniform_int_distribution<int> d(0, n - 1);
    return d(Eng);
}

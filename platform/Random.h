#pragma once
#include <cstdint>
#include <random>

// The game's one random source. Reseed() takes the high-resolution clock; tests pin
// it with Seed(), after which Reseed() keeps the pinned sequence going.
class Random {
public:
    void Seed(std::uint64_t seed);
    void Reseed();
    int Below(int n);  // uniform 0 .. n-1
    std::mt19937_64& Engine() { return Eng; }
    bool Pinned = false;

private:
    std::mt19937_64 Eng{0x5eed};
};

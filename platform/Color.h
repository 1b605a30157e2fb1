#pragma once
#include <cstdint>

// Packed colour: red in the low byte, then green, blue, alpha.
using Color = std::uint32_t;

constexpr Color RGBA(unsigned r, unsigned g, unsigned b, unsigned a) {
    return (r & 0xFFu) | (g & 0xFFu) << 8 | (b & 0xFFu) << 16 | (a & 0xFFu) << 24;
}
constexpr unsigned ColorR(Color c) { return c & 0xFFu; }
constexpr unsigned ColorG(Color c) { return (c >> 8) & 0xFFu; }
constexpr unsigned ColorB(Color c) { return (c >> 16) & 0xFFu; }
constexpr unsigned ColorA(Color c) { return (c >> 24) & 0xFFu; }

constexpr Color kWhite = RGBA(255, 255, 255, 255);
constexpr Color kClear = RGBA(0, 0, 0, 0);

// Four corner colours of a drawn quad: top-left, top-right, bottom-right, bottom-left.
struct Color4 {
    Color c[4];
    constexpr bool operator==(const Color4&) const = default;
};
constexpr Color4 Color4All(Color c) { return Color4{{c, c, c, c}}; }

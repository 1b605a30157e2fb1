#pragma once
// Pieces of a PNG file for tests that build pictures by hand.
#include <cstdint>
#include <string>

#include "platform/Checksum.h"

inline std::string PngBe32(std::uint32_t v) {
    std::string b;
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
    return b;
}

// A chunk: length, type, body and the CRC of type and body.
inline std::string PngChunk(const std::string& type, const std::string& body) {
    return PngBe32(static_cast<std::uint32_t>(body.size())) + type + body + PngBe32(Crc32(type + body));
}

#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// CRC-32 (the one of zip and PNG, polynomial 0xEDB88320) of the bytes. The packer
// stores it with every archive record and the game checks it on opening, so damage
// anywhere in a record is found without decoding what the record holds. Header-only:
// the packer, a build-time tool, shares it without linking the platform.
inline std::uint32_t Crc32(std::string_view bytes) {
    static constexpr auto kTable = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

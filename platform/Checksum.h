#pragma once
#include <zlib.h>

#include <cstdint>
#include <string_view>

// CRC-32 (the one of zip and PNG) of the bytes. The packer stores it with every archive
// record and the game checks it on opening, so damage anywhere in a record is found
// without decoding what the record holds. zlib's is several times faster than a table
// walked a byte at a time, and the game reads half a megabyte through it at start-up.
inline std::uint32_t Crc32(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

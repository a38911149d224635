#pragma once
// The layout of an update package (".FIX"), little-endian:
//   0  8  magic: 0xFE and "KZO FIX"
//   8  4  header length, 16
//  12  4  L, the end of the embedded SQLite database: 16 < L <= file size
//  16     the database (L - 16 bytes), then the file payload up to the end.
// Everything here checks sizes as 64-bit values against the real file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace jobdb::FixPackage {

inline constexpr std::uint8_t kMagic[8] = {0xFE, 'K', 'Z', 'O', ' ', 'F', 'I', 'X'};
inline constexpr std::uint32_t kHeaderLength = 16;
inline constexpr std::uint64_t kMaxPackageSize = 0xFFFFFFFFull; // below 4 GiB

struct Header {
    std::uint64_t databaseEnd = 0; // L
    std::uint64_t payloadSize = 0; // file size - L
};

// Checks the first 16 bytes of a package of fileSize bytes; a message says what is wrong.
bool parseHeader(const std::uint8_t* bytes, std::size_t available, std::uint64_t fileSize, Header& header,
                 std::string& message);

// A file name of a package: a plain name (no folder, no "." or "..", nothing the device's file
// system could not hold), so nothing is written outside the package's destination folders.
bool isPlainFileName(std::string_view name);

} // namespace jobdb::FixPackage

/*
 * Validates an update package's 16-byte header against the real file size, giving the database end
 * and payload size, and decides whether a package name is a plain file name.
 */
#include "jobdb/FixPackage.h"

#include <cstring>

namespace jobdb::FixPackage {

bool parseHeader(const std::uint8_t* bytes, std::size_t available, std::uint64_t fileSize, Header& header,
                 std::string& message) {
    // Both the file size and the bytes actually passed in must cover the header, since le32 reads
    // up to offset 15.
    if (fileSize < kHeaderLength || available < kHeaderLength) {
        message = "Update file too short.";
        return false;
    }
    if (fileSize > kMaxPackageSize) {
        message = "Update file too large.";
        return false;
    }
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        message = "Not an update file.";
        return false;
    }
    const auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
               (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    };
    if (le32(8) != kHeaderLength) {
        message = "Bad update file header.";
        return false;
    }
    const std::uint64_t end = le32(12);
    // The database must hold at least one byte and end within the file; with fileSize 100 and end
    // 60, payloadSize becomes 40.
    if (end <= kHeaderLength || end > fileSize) {
        message = "Bad update file header.";
        return false;
    }
    header.databaseEnd = end;
    header.payloadSize = fileSize - end;
    return true;
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        // Control characters and DEL are refused, then path separators, the drive colon and
        // wildcards.
        if (c < 0x20 || c == 0x7F) return false;
        if (std::strchr("\\/:*?\"<>|", c)) return false;
    }
    // FAT drops trailing dots and spaces, which would make "x." the same file as "x".
    return name.back() != '.' && name.back() != ' ';
}

} // namespace jobdb::FixPackage

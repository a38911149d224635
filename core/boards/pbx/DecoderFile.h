#pragma once
// A phone-system decoder file read in the 1,024-byte blocks the PBX board takes: "\kzo\" + name, or
// else "\windows\" + name. Its content is opaque; the last block is filled with zeros after the end
// of the file, so no stale bytes of the block before it reach the board.

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

class DecoderFile {
public:
    static constexpr std::size_t kBlockSize = 1024;
    using Block = std::array<std::uint8_t, kBlockSize>;

    // False with error() ("Error opening %s: %08X") when neither place holds the file.
    bool open(const std::string& decoderFile);
    // The next block, zero-filled past the end of the file; its count of file bytes (0 at the end).
    // -1 with error() ("Error reading file: %08X\r\n") when the read failed.
    long readBlock(Block& block);
    const std::string& error() const { return error_; }
    const std::string& devicePath() const { return devicePath_; }
    std::uint64_t size() const { return size_; }

private:
    std::ifstream in_;
    std::string devicePath_;
    std::string error_;
    std::uint64_t size_ = 0;
};

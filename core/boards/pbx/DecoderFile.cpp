/*
 * Opens a decoder file from the first of two device folders that holds it, through the device file
 * system's host mapping, and reads it in 1,024-byte blocks. The error text and size are reset on
 * each open.
 */
#include "core/boards/pbx/DecoderFile.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"

#include <cerrno>
#include <filesystem>

bool DecoderFile::open(const std::string& decoderFile) {
    in_.close();
    in_.clear();
    error_.clear();
    size_ = 0;
    const auto device = plat::DeviceFileSystem::current();
    // Stays ENOENT when no folder yields a candidate; otherwise it holds errno from the last
    // failed open.
    unsigned code = ENOENT;
    for (const char* folder : {"\\kzo\\", "\\windows\\"}) {
        const std::string path = folder + decoderFile;
        std::filesystem::path host;
        if (!device || !device->isFolder(folder) || device->isFolder(path) || !device->exists(path) ||
            !device->toHost(path, host))
            continue;
        in_.open(host, std::ios::binary);
        if (!in_) {
            code = static_cast<unsigned>(errno);
            continue;
        }
        std::error_code ec;
        // A size that cannot be read is not treated as an error here.
        size_ = std::filesystem::file_size(host, ec);
        devicePath_ = path;
        return true;
    }
    error_ = plat::formatString("Error opening %s: %08X", decoderFile.c_str(), code);
    return false;
}

long DecoderFile::readBlock(Block& block) {
    // Zeroed first, so a short final read leaves zeros after the file's bytes.
    block.fill(0);
    if (!in_.is_open()) {
        error_ = plat::formatString("Error reading file: %08X\r\n", static_cast<unsigned>(EBADF));
        return -1;
    }
    in_.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(kBlockSize));
    const std::streamsize got = in_.gcount();
    // A read that ends early at end of file only sets eof and fail. Only bad() counts as an error,
    // so the short block's count is returned and the next call returns 0.
    if (in_.bad()) {
        error_ = plat::formatString("Error reading file: %08X\r\n", static_cast<unsigned>(EIO));
        return -1;
    }
    return static_cast<long>(got);
}

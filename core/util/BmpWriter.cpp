/*
 * Writes an uncompressed 24-bit bottom-up BMP. header() lays out the 54 header bytes,
 * little-endian, using sizes from rowBytes. write() checks the pixel buffer's size, then writes
 * the headers and the pixels in three checked pieces. It deletes the file when any piece fails,
 * the close fails or stop() answers true.
 */
#include "core/util/BmpWriter.h"

#include <cstdio>
#include <system_error>

namespace core {

namespace {

// Stores low byte first, as every BMP field is little-endian.
void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

} // namespace

// Rounds 3 bytes per pixel up to a multiple of four: width 5 needs 15 bytes and is stored as 16,
// while width 4 gives exactly 12.
std::size_t BmpWriter::rowBytes(int width) { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}; }

std::array<std::uint8_t, BmpWriter::kHeaderSize> BmpWriter::header(int width, int height) {
    const auto image = static_cast<std::uint32_t>(rowBytes(width) * static_cast<std::size_t>(height));
    std::array<std::uint8_t, kHeaderSize> h{};
    h[0] = 'B';
    h[1] = 'M';
    put32(&h[2], image + kHeaderSize); // file size
    put32(&h[10], kHeaderSize);        // pixel-data offset
    put32(&h[14], 40);                 // information header size
    put32(&h[18], static_cast<std::uint32_t>(width));
    put32(&h[22], static_cast<std::uint32_t>(height)); // positive: rows run bottom-up
    put16(&h[26], 1);                                   // planes
    put16(&h[28], 24);                                  // bits per pixel
    put32(&h[30], 0);                                   // no compression
    put32(&h[34], image);
    return h; // resolutions and colour counts stay 0
}

BmpWriter::Result BmpWriter::write(const std::filesystem::path& hostPath, int width, int height,
                                   const std::vector<std::uint8_t>& bottomUpBgr, const std::function<bool()>& stop) {
    const std::size_t image = rowBytes(width) * static_cast<std::size_t>(height);
    // A short buffer is refused before the file is opened, so no empty file is left behind.
    if (bottomUpBgr.size() < image) return Result::WriteFailed;
    std::FILE* f = std::fopen(hostPath.c_str(), "wb");
    if (!f) return Result::OpenFailed;
    const auto h = header(width, height);
    const struct {
        const std::uint8_t* data;
        std::size_t size;
    } pieces[] = {{h.data(), 14}, {h.data() + 14, 40}, {bottomUpBgr.data(), image}};
    Result result = Result::Written;
    for (const auto& piece : pieces) {
        if (stop && stop()) {
            result = Result::Stopped;
            break;
        }
        if (std::fwrite(piece.data, 1, piece.size, f) != piece.size) {
            result = Result::WriteFailed;
            break;
        }
    }
    // A close failure only counts when every write succeeded, so an earlier Stopped or WriteFailed
    // result is kept.
    if (std::fclose(f) != 0 && result == Result::Written) result = Result::WriteFailed;
    if (result != Result::Written) {
        // The error_code form keeps remove from throwing, and a failed removal does not change the
        // result.
        std::error_code ec;
        std::filesystem::remove(hostPath, ec);
    }
    return result;
}

} // namespace core

#pragma once
// The screen capture's file: an uncompressed 24-bit BMP (54-byte header, rows bottom-up, blue, green,
// red). Every write is checked; a failed or stopped write removes the partial file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace core {

class BmpWriter {
public:
    static constexpr int kHeaderSize = 54;
    enum class Result { Written, OpenFailed, WriteFailed, Stopped };

    // The 14-byte file header and the 40-byte information header of a width x height picture.
    static std::array<std::uint8_t, kHeaderSize> header(int width, int height);
    // Bytes of one stored row (3 per pixel, padded to four bytes).
    static std::size_t rowBytes(int width);

    // Writes the file in three pieces (file header, information header, pixels), asking stop() before
    // each. `bottomUpBgr` holds height rows of rowBytes(width) bytes, bottom row first.
    static Result write(const std::filesystem::path& hostPath, int width, int height,
                        const std::vector<std::uint8_t>& bottomUpBgr, const std::function<bool()>& stop = {});
};

} // namespace core

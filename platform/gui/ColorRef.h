#pragma once
// The system keeps colours as 0x00BBGGRR. This is the only place that turns them into Qt colours.

#include <QColor>

#include <cstdint>

namespace plat {

using ColorRef = std::uint32_t;

constexpr ColorRef rgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int redOf(ColorRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

QColor toQColor(ColorRef c);
ColorRef fromQColor(const QColor& c);
// 0xAARRGGBB as QImage::pixel gives it.
ColorRef fromQRgb(unsigned int argb);

} // namespace plat

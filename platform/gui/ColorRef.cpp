/*
 * Converts 0x00BBGGRR colours to and from Qt colours, dropping alpha.
 */
#include "platform/gui/ColorRef.h"

namespace plat {

QColor toQColor(ColorRef c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

ColorRef fromQColor(const QColor& c) {
    return rgb(c.red(), c.green(), c.blue());
}

ColorRef fromQRgb(unsigned int argb) {
    // 0xFF112233 gives rgb(0x11, 0x22, 0x33), stored as 0x00332211.
    return rgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

} // namespace plat

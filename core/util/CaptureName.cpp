/*
 * Builds capture file names. Wire numbers become short words, the screen title loses the
 * characters a FAT name refuses, and uniqueCaptureName asks the caller's exists callback for a
 * free numbered variant.
 */
#include "core/util/CaptureName.h"

#include <cstdio>
#include <string_view>

namespace core {

std::string captureWireName(int wire) {
    switch (wire) {
    case 0: return "open";
    case 9: return "red";
    case 10: return "black";
    case 11: return "green";
    case 12: return "shield";
    default: return wire >= 1 && wire <= 8 ? std::to_string(wire) : "x";
    }
}

std::string captureFileName(const std::string& screenTitle, int wireA, int wireB, const CaptureTime& t) {
    std::string title = screenTitle;
    constexpr std::string_view kRefused = "\\/:*?\"<>|";
    // Control characters below 0x20 are replaced as well as the listed ones, so "Cable 1/2"
    // becomes "Cable 1-2".
    for (char& c : title)
        if (kRefused.find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20) c = '-';
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return "\\usb\\" + title + "_" + captureWireName(wireA) + "_" + captureWireName(wireB) + "_" + stamp + ".bmp";
}

std::string uniqueCaptureName(const std::string& name, const std::function<bool(const std::string&)>& exists) {
    if (!exists(name)) return name;
    // The name must end in the four characters ".bmp", as captureFileName's names do.
    const std::string stem = name.substr(0, name.size() - 4); // without ".bmp"
    for (int n = 2; n < 1000; ++n) {
        std::string candidate = stem + "_" + std::to_string(n) + ".bmp";
        if (!exists(candidate)) return candidate;
    }
    // When _2 to _999 are all taken, _1000 is returned without being checked.
    return stem + "_1000.bmp";
}

} // namespace core

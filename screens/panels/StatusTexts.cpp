/*
 * Turns device and job values into display strings, bar widths and colours without touching
 * windows. Each function reads only its arguments, so the rules can be checked with plain numbers.
 */
#include "screens/panels/StatusTexts.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace StatusTexts {

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the path's first component names the USB drive ("\USB\...", "/usb/...").
bool onUsbDrive(std::string_view path) {
    // Leading separators of either kind are skipped; with none, the name is relative.
    std::size_t i = 0;
    while (i < path.size() && (path[i] == '\\' || path[i] == '/')) ++i;
    if (i == 0) return false; // a relative name lies on no drive
    std::size_t end = i;
    while (end < path.size() && path[end] != '\\' && path[end] != '/') ++end;
    const std::string_view first = path.substr(i, end - i);
    // "\USB\jobs\a.job" gives true; "\USB2\a.job" gives false, since the component must be exactly
    // three letters.
    return first.size() == 3 && lower(first[0]) == 'u' && lower(first[1]) == 's' && lower(first[2]) == 'b';
}

} // namespace

std::string job(std::string_view path) {
    if (path.empty()) return "< empty >";
    // Only a backslash splits the name, so "/usb/x" stays whole and untrimmed and becomes "/usb/x
    // (U)".
    const auto slash = path.find_last_of('\\');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Blanks are trimmed only from a name cut after a backslash.
    if (slash != std::string_view::npos) {
        while (!name.empty() && blank(name.front())) name.remove_prefix(1);
        while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    }
    return std::string(name) + (onUsbDrive(path) ? " (U)" : " (C)");
}

std::string stage(int stage) {
    static constexpr std::array<const char*, 5> kNames{"On-hook", "Off-hook", "Disconnected", "Open Circuit",
                                                       "End of Line"};
    return stage >= 0 && stage < 5 ? kNames[static_cast<std::size_t>(stage)] : "";
}

std::string source(std::uint8_t mode, std::uint8_t audioSource) {
    // The mask keeps bits 3 to 5; any field above 0x28 gives "Unavailable".
    switch (mode & 0x38) {
    case 0x00: return audioSource == 1 ? "Digital" : "Line";
    case 0x08: return "RF FM";
    case 0x10: return "RF AM";
    case 0x18: return "Ant Broad AM";
    case 0x20: return "Broad AM";
    case 0x28: return "AUX";
    default: return "Unavailable";
    }
}

std::string filter(std::uint8_t mode) {
    return (mode & 0x04) ? "Off" : "On";
}

std::string digital(std::uint8_t audioSource) {
    return audioSource == 1 ? "On" : "Off";
}

std::string biasMode(bool off, std::uint8_t mode) {
    if (off) return "Off";
    return mode == 1 ? "DC (Static)" : "AC (Sine)";
}

std::string clock(int year, int month, int day, int hour, int minute, int second) {
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* name = month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)] : "";
    char text[64];
    std::snprintf(text, sizeof text, "%d %s %04d, %02d:%02d:%02d", day, name, year, hour, minute, second);
    return text;
}

int volumeWidth(int width, int level) {
    // Levels at or below 38 give 0 and levels at or above 108 give the full width; level 73 across
    // 140 pixels gives 140 × 35 / 70 = 70.
    return width * (std::clamp(level, 38, 108) - 38) / 70;
}

int gainWidth(int width, int level) {
    // Gain reaches the full width at 200 and stays there above it.
    return width * std::min(level, 200) / 200;
}

int frequencyWidth(int width, int frequency) {
    return width * std::min(frequency, 194) / 194;
}

int acLevelWidth(int width, int level) {
    // Levels up to 129 give 0, and 255 gives the full width (126 / 126).
    return width * (std::max(level, 129) - 129) / 126;
}

DcBar dcBar(int areaLeft, int areaWidth, std::uint8_t level) {
    DcBar bar;
    const int half = areaWidth / 2;
    const int centre = areaLeft + half;
    bar.from = bar.to = centre;
    char text[16];
    // With a left edge of 0, a width of 100 and level 64: half 50, centre 50, to = 50 + 64 × 50 /
    // 128 = 75, text "+50 %".
    if (level < 128) {
        bar.to = centre + (128 - level) * half / 128;
        std::snprintf(text, sizeof text, "+%d %%", (128 - level) * 100 / 128);
        bar.colour = 0x00C020;
        bar.side = DcBar::Side::LeftOfCentre;
    } else if (level == 128) {
        std::snprintf(text, sizeof text, "Even");
        bar.colour = 0x808080;
        bar.side = DcBar::Side::Centred;
    } else {
        // Above 128 the scale is 127, so level 255 reaches the area's left edge: from = 50 - 50 =
        // 0, text "-100 %".
        bar.from = centre - (level - 128) * half / 127;
        std::snprintf(text, sizeof text, "-%d %%", (level - 128) * 100 / 127);
        bar.colour = 0x0020C0;
        bar.side = DcBar::Side::RightOfCentre;
    }
    bar.text = text;
    return bar;
}

Battery battery(int width, std::uint8_t level) {
    Battery b;
    // Levels above 100 are shown as 100.
    b.level = std::min<int>(level, 100);
    b.green = width * b.level / 100;
    b.yellow = width * std::min(b.level, 40) / 100;
    b.red = width * std::min(b.level, 20) / 100;
    // The number takes one of three colours: 41 and above, 21 to 40, and below 21. At level 30,
    // yellow is width × 30 / 100 and red is width × 20 / 100.
    b.numberColour = b.level >= 41 ? 0xFFFFFF : b.level < 21 ? 0x0000FF : 0x00FFFF;
    return b;
}

bool lowBattery(std::uint8_t flags, std::uint8_t level) {
    // Only levels 0 to 3 warn, and never while bit 0x40 is set.
    return level < 4 && (flags & 0x40) == 0;
}

} // namespace StatusTexts

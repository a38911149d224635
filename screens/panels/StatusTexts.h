#pragma once
// What the status indicators and the title bar show, as plain values: texts, bar widths and colours
// from the device's values, so the rules are tested without windows.

#include "platform/gui/ColorRef.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace StatusTexts {

// The open job: its file name, trimmed, with " (U)" on the USB drive and " (C)" elsewhere;
// "< empty >" without a job. The drive is the path's first component, compared without case.
std::string job(std::string_view path);
// "On-hook" .. "End of Line" for stages 0..4; empty otherwise.
std::string stage(int stage);
// The input path (bits 3-5 of the analog mode byte); field 0 is "Digital" with audio source 1.
std::string source(std::uint8_t mode, std::uint8_t audioSource);
// The band-pass filter: "On" while bit 0x04 of the mode byte is clear.
std::string filter(std::uint8_t mode);
std::string digital(std::uint8_t audioSource);
std::string biasMode(bool off, std::uint8_t mode);
// "%d %s %04d, %02d:%02d:%02d": day, month abbreviation, year, time.
std::string clock(int year, int month, int day, int hour, int minute, int second);

// Bar widths within a bar area `width` pixels wide.
int volumeWidth(int width, int level);
int gainWidth(int width, int level);
int frequencyWidth(int width, int frequency);
int acLevelWidth(int width, int level);

// The DC bias bar: the coloured part [from, to) from the centre of the area, and the percentage text
// beside it ("Even" at 128, no part then).
struct DcBar {
    int from = 0, to = 0;
    std::string text;
    plat::ColorRef colour = 0;
    enum class Side { LeftOfCentre, Centred, RightOfCentre } side = Side::Centred;
};
DcBar dcBar(int areaLeft, int areaWidth, std::uint8_t level);

// The battery bar: the green, yellow and red widths drawn over one another from the left, the level
// shown (clamped to 100) and its colour.
struct Battery {
    int green = 0, yellow = 0, red = 0;
    int level = 0;
    plat::ColorRef numberColour = 0;
};
Battery battery(int width, std::uint8_t level);
// The title bar's warning: level below 4 while flag bit 0x40 (mains) is clear.
bool lowBattery(std::uint8_t flags, std::uint8_t level);

} // namespace StatusTexts

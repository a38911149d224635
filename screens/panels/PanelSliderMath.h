#pragma once
// The side panels' slider arithmetic, as plain functions: where a setting puts a slider's thumb, which
// setting a thumb position means, and how many positions a run of knob steps moves a slider.

#include <cstdint>

class PanelSliderMath {
public:
    // Backlight: the top (position 0) is full brightness.
    static constexpr int kBacklightMax = 255;
    // Line bias: DC level 0..255 (128 the zero point), AC power 129..255, frequency 0..194.
    static constexpr int kDcMax = 255;
    static constexpr std::uint8_t kDcZero = 128;
    static constexpr int kAcMinPos = 129, kAcMaxPos = 255;
    static constexpr std::uint8_t kAcMinLevel = 129;
    static constexpr int kFreqMax = 194;

    static int backlightPosition(std::uint8_t level);
    static std::uint8_t backlightLevel(int position);

    static int dcPosition(std::uint8_t level);
    static std::uint8_t dcLevel(int position);
    // AC levels below 129 are shown (and sent) as 129.
    static int acPosition(std::uint8_t level);
    static std::uint8_t acLevel(int position);
    static std::uint8_t sendableAcLevel(std::uint8_t level);
    static int frequencyPosition(std::uint16_t frequency);
    static std::uint16_t frequency(int position);

    // Knob steps to slider positions: count / divisor, rounded up for positive counts and toward zero
    // for negative ones. Counts of 0 and outside -128..127 give nothing (false).
    static bool knobDelta(int count, int divisor, int& delta);
};

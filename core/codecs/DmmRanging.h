#pragma once
// The DMM measurement loops' rules, kept apart from the board traffic: start ranges, retry limits,
// poll times, the auto-range step after each reading, and the capacitance reading made from an FDR
// measurement.

#include "core/codecs/DmmReading.h"

#include <cstdint>

struct DmmRangeStep {
    bool end = true;        // the loop ends with this reading
    std::uint8_t range = 0; // otherwise: select this range and read again
    bool stepped = false;   // the loop has moved off its start range
};

class DmmRanging {
public:
    static std::uint8_t autoStartRange(DmmFunction function);
    static int errorRetries(DmmFunction function);
    // Poll time with the settling option S (0 "Default", 1 "Extended").
    static std::uint32_t pollMs(DmmFunction function, std::uint8_t settling);
    // CAP settle after selecting a range.
    static std::uint32_t capSelectSettleMs(std::uint8_t range);
    // What auto-ranging does after a reading (taken on reading.range).
    static DmmRangeStep next(const DmmReading& reading, bool stepped);
    // The resistance range that shows `ohms` best.
    static std::uint8_t resRangeFor(double ohms);
    // The CAP reading of a capacitance in farads (its magnitude is used). A value that is not a number is
    // over range, like one above 40 µF.
    static DmmReading capacitanceReading(double farads, bool autoRange, std::uint8_t range,
                                         std::uint8_t hardwareGeneration);
};

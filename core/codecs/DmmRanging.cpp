/*
 * Holds the measurement loops' rules as stateless functions. next looks at each reading and either
 * ends the loop or names a range to select and read again. The caller passes back the returned
 * stepped value, which records that the loop has left its start range. VDC, VAC, IDC, IAC and RES
 * start on their highest range and step down once; CAP starts at 0 and only steps up on over
 * range.
 */
#include "core/codecs/DmmRanging.h"

#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmFormat.h"

#include <cmath>

using F = DmmFunction;

std::uint8_t DmmRanging::autoStartRange(DmmFunction function) {
    switch (function) {
    case F::Vdc:
    case F::Vac:
        return 3;
    case F::Idc:
    case F::Iac:
        return 1;
    case F::Res:
        return 5;
    default:
        return 0;
    }
}

int DmmRanging::errorRetries(DmmFunction function) {
    return function == F::Cap ? 25 : 5;
}

std::uint32_t DmmRanging::pollMs(DmmFunction function, std::uint8_t settling) {
    // For example, settling 1 gives 900 ms for CAP and 600 ms for the other functions.
    return function == F::Cap ? settling * 600u + 300u : (settling + 1u) * 300u;
}

std::uint32_t DmmRanging::capSelectSettleMs(std::uint8_t range) {
    if (range <= 4) return 1200;
    if (range == 5) return 1700;
    if (range == 6) return 3900;
    return 7700;
}

std::uint8_t DmmRanging::resRangeFor(double ohms) {
    if (ohms < 1000.0) return 0;
    if (ohms < 10000.0) return 1;
    if (ohms < 100000.0) return 2;
    if (ohms < 1000000.0) return 3;
    return 4;
}

DmmRangeStep DmmRanging::next(const DmmReading& reading, bool stepped) {
    const bool over = reading.flags & dmm::kOverRange;
    const std::uint8_t range = reading.range;
    switch (reading.function) {
    case F::Vdc:
    case F::Vac:
        // Over range climbs one range until range 3, where the loop ends. An in-range first
        // reading on 3 drops once to range 1, and a later in-range reading ends the loop.
        if (over) return range >= 3 ? DmmRangeStep{} : DmmRangeStep{false, std::uint8_t(range + 1), true};
        if (range == 3 && !stepped) return {false, 1, true};
        return {};
    case F::Idc:
    case F::Iac:
        if (over) return range >= 1 ? DmmRangeStep{} : DmmRangeStep{false, 1, true};
        if (range == 1 && !stepped) return {false, 1, true}; // one more reading on range 1
        return {};
    case F::Res:
        if (over) return range >= 5 ? DmmRangeStep{} : DmmRangeStep{false, std::uint8_t(range + 1), true};
        // The value picks the range. For example, 47000 Ω gives range 2. An error reading has no
        // value, so it reads as the largest float and gives range 4.
        if (range == 5 && !stepped) return {false, resRangeFor(dmmToValue(reading)), true};
        return {};
    case F::Cap:
        // CAP passes stepped through unchanged rather than setting it.
        if (over) return range >= 4 ? DmmRangeStep{} : DmmRangeStep{false, std::uint8_t(range + 1), stepped};
        return {};
    default:
        return {};
    }
}

DmmReading DmmRanging::capacitanceReading(double farads, bool autoRange, std::uint8_t range,
                                          std::uint8_t hardwareGeneration) {
    const double x = std::fabs(farads);
    // Any value above 40 µF, or any value that is not finite, is over range on range 4.
    if (!std::isfinite(x) || x > 4e-5) return {0, dmm::kOverRange, 4, F::Cap};
    if (x < 1e-13) return {0, 0, 0, F::Cap};
    if (autoRange) {
        // Picks the lowest range whose limit the magnitude does not exceed.
        range = x > 4.2e-6 ? 4 : x > 4.2e-7 ? 3 : x > 4.2e-8 ? 2 : x > 4.2e-9 ? 1 : 0;
    }
    static constexpr double limit[4] = {4.2e-9, 4.2e-8, 4.2e-7, 4.2e-6};
    static constexpr double scale[4] = {1e13, 1e12, 1e11, 1e10};
    if (range < 4) {
        if (x > limit[range]) return {0, dmm::kOverRange, range, F::Cap};
        // For example, 1 nF on range 0 gives 1e-9 × 1e13 = 10000, which the scale table shows as
        // 1.0000 n. The limit itself gives 42000.
        return {static_cast<std::uint16_t>(x * scale[range]), 0, range, F::Cap};
    }
    // Range 4 and any higher range given with auto-ranging off land here. For example, 40 µF gives
    // about 40000 when the generation is not 0, and about 33333 when it is.
    const double v = x * (hardwareGeneration != 0 ? 999999999.9999999 : 833333333.3333334);
    return {static_cast<std::uint16_t>(v), 0, range, F::Cap};
}

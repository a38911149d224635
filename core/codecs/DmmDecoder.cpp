/*
 * Turns the four measurement bytes of a reply into one reading. Byte 0 holds the measure bit, the
 * function bits and the range, bytes 1-2 the big-endian raw value and byte 3 the sign bit. Each
 * function checks its range limit and maps the board's over-range and error values to readings
 * with value 0 and a flag. Currents and first-generation range-4 capacitance are scaled, and
 * anything outside the accepted values gives no reading.
 */
#include "core/codecs/DmmDecoder.h"

#include "core/codecs/DmmCodes.h"

namespace {

using Decoded = std::optional<DmmReading>;

// The cast keeps the low 16 bits; each caller here passes a value that is already at most 0xFFFF.
Decoded reading(std::uint32_t value, DmmFunction function, std::uint8_t range, std::uint8_t flags) {
    return DmmReading{static_cast<std::uint16_t>(value), flags, range, function};
}

Decoded overRange(DmmFunction function, std::uint8_t range) {
    return reading(0, function, range, dmm::kOverRange);
}

Decoded error(DmmFunction function, std::uint8_t range) {
    return reading(0, function, range, dmm::kError);
}

} // namespace

std::optional<DmmReading> decodeDmmMeasurement(const std::uint8_t* data, std::size_t length, bool plusHW,
                                               std::uint8_t hardwareGeneration) {
    using namespace dmm;
    using F = DmmFunction;
    if (data == nullptr || length < 4) return {};
    // Without the measure bit the reply holds no measurement, so the reading is pending for every
    // function rather than refused.
    if (!(data[0] & kMeasure)) return reading(0, F::Vdc, 0, kAllFunctions | kPending);

    const DmmFunction function = functionOfBoardCode(data[0]);
    const std::uint8_t range = data[0] & kRangeMask;
    // For example, bytes 0x12 0x34 give 4660.
    const std::uint32_t raw = data[1] * 256u + data[2];
    // The sign bit is kept as it stands, because it is the same bit as the negative reading flag.
    const std::uint8_t sign = data[3] & kNegative;

    switch (function) {
    case F::Vdc:
    case F::Vac:
        if (range > 3) return {};
        // The 44000 and 65535 checks come before the general limit; otherwise 65535, being above
        // 44000, would be refused instead of reported as an error.
        if (raw == kRawOverRangeVolts) return overRange(function, range);
        if (raw == kRawError) return error(function, range);
        if (raw > kRawOverRangeVolts) return {};
        // Only the DC function keeps the sign.
        return reading(raw, function, range, function == F::Vdc ? sign : 0);
    case F::Idc:
    case F::Iac: {
        if (range > 1) return {};
        if (raw == kRawOverRangeVolts) return overRange(function, range);
        if (raw == kRawError) return error(function, range);
        if (raw > kRawOverRangeVolts) return {};
        // Scaled in 32 bits: the current of a high raw value does not fit the 16-bit reading.
        const std::uint32_t value = plusHW ? raw * 100 / 39 : raw * 10 / 39;
        // Only the PlusHW scale can overflow. Raw 39000 gives 100000, which is over 0xFFFF, so it
        // is reported as over range. Without PlusHW, raw 43999 gives 11281.
        if (value > 0xFFFF) return overRange(function, range);
        return reading(value, function, range, function == F::Idc ? sign : 0);
    }
    case F::Res:
        if (range > 5) return {};
        if (raw == kRawError) return error(function, range);
        // The error check must come first, since 65535 is also at least 42000.
        if (raw >= kRawOverRangeOhms) return overRange(function, range);
        return reading(raw, function, range, 0);
    case F::Cap:
        if (range > 4) return {};
        if (raw == kRawOverRangeCap) return overRange(function, range);
        if (raw == kRawError) return error(function, range);
        if (range < 4) {
            if (raw > kRawOverRangeCap) return {};
            return reading(raw, function, range, 0);
        }
        if (hardwareGeneration != 0) {
            if (raw == kRawOverRangeCapRange4) return overRange(function, range);
            if (raw > kRawOverRangeCapRange4) return {};
            return reading(raw, function, range, 0);
        } else {
            // The first generation reports range 4 in fifths; scaled in 32 bits so it cannot wrap.
            const std::uint32_t value = raw * 5;
            if (value < kRawOverRangeCapRange4) return reading(value, function, range, 0);
            if (value < kRawOverRangeCap) return overRange(function, range);
            return {};
        }
    // No range check is made here, so any range 0-7 passes.
    default:
        // Function 48 (and the unused 56): the raw value and range as they come.
        return reading(raw, function, range, 0);
    }
}

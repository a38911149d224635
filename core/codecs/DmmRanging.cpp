#include "core/codecs/DmmRanging.h"

#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmFormat.h"

#include <cmath>

std::uint8_t DmmRanging::autoStartRange(std::uint8_t function) {
    switch (function) {
    case dmm::kVDC:
    case dmm::kVAC:
        return 3;
    case dmm::kIDC:
    case dmm::kIAC:
        return 1;
    case dmm::kRES:
        return 5;
    default:
        return 0;
    }
}

int DmmRanging::errorRetries(std::uint8_t function) {
    return function == dmm::kCAP ? 25 : 5;
}

std::uint32_t DmmRanging::pollMs(std::uint8_t function, std::uint8_t settling) {
    return function == dmm::kCAP ? settling * 600u + 300u : (settling + 1u) * 300u;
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

DmmRangeStep DmmRanging::next(std::uint8_t function, std::uint8_t range, std::uint16_t value,
                              std::uint8_t flags, bool stepped) {
    const bool over = flags & dmm::kOverRange;
    switch (function) {
    case dmm::kVDC:
    case dmm::kVAC:
        if (over) return range >= 3 ? DmmRangeStep{} : DmmRangeStep{false, std::uint8_t(range + 1), true};
        if (range == 3 && !stepped) return {false, 1, true};
        return {};
    case dmm::kIDC:
    case dmm::kIAC:
        if (over) return range >= 1 ? DmmRangeStep{} : DmmRangeStep{false, 1, true};
        if (range == 1 && !stepped) return {false, 1, true}; // one more reading on range 1
        return {};
    case dmm::kRES:
        if (over) return range >= 5 ? DmmRangeStep{} : DmmRangeStep{false, std::uint8_t(range + 1), true};
        if (range == 5 && !stepped)
            return {false, resRangeFor(dmmToValue(value, function, flags, range)), true};
        return {};
    case dmm::kCAP:
        if (over) return range >= 4 ? DmmRangeStep{} : DmmRangeStep{false, std::uint8_t(range + 1), stepped};
        return {};
    default:
        return {};
    }
}

DmmReadingValue DmmRanging::capacitanceReading(double farads, bool autoRange, std::uint8_t range,
                                               std::uint8_t hardwareGeneration) {
    const double x = std::fabs(farads);
    if (!std::isfinite(x) || x > 4e-5) return {0, 4, dmm::kOverRange};
    if (x < 1e-13) return {0, 0, 0};
    if (autoRange) {
        range = x > 4.2e-6 ? 4 : x > 4.2e-7 ? 3 : x > 4.2e-8 ? 2 : x > 4.2e-9 ? 1 : 0;
    }
    static constexpr double limit[4] = {4.2e-9, 4.2e-8, 4.2e-7, 4.2e-6};
    static constexpr double scale[4] = {1e13, 1e12, 1e11, 1e10};
    if (range < 4) {
        if (x > limit[range]) return {0, range, dmm::kOverRange};
        return {static_cast<std::uint16_t>(x * scale[range]), range, 0};
    }
    const double v = x * (hardwareGeneration != 0 ? 999999999.9999999 : 833333333.3333334);
    return {static_cast<std::uint16_t>(v), range, 0};
}

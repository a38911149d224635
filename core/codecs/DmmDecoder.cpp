#include "core/codecs/DmmDecoder.h"

#include "core/codecs/DmmCodes.h"

namespace {

DmmDecoded reading(std::uint32_t value, std::uint8_t function, std::uint8_t range, std::uint8_t flags) {
    return {true, static_cast<std::uint16_t>(value), function, range, flags};
}

DmmDecoded overRange(std::uint8_t function, std::uint8_t range) {
    return reading(0, function, range, dmm::kOverRange);
}

DmmDecoded error(std::uint8_t function, std::uint8_t range) {
    return reading(0, function, range, dmm::kError);
}

} // namespace

DmmDecoded decodeDmmMeasurement(const std::uint8_t* data, std::size_t length, bool plusHW,
                                std::uint8_t hardwareGeneration) {
    using namespace dmm;
    if (data == nullptr || length < 4) return {};
    if (!(data[0] & 0x80)) return reading(0, 0, 0, kAllFunctions | kPending);

    const std::uint8_t function = data[0] & kFunctionMask;
    const std::uint8_t range = data[0] & kRangeMask;
    const std::uint32_t raw = data[1] * 256u + data[2];
    const std::uint8_t sign = data[3] & kNegative;

    switch (function) {
    case kVDC:
    case kVAC:
        if (range > 3) return {};
        if (raw == kRawOverRangeVolts) return overRange(function, range);
        if (raw == kRawError) return error(function, range);
        if (raw > kRawOverRangeVolts) return {};
        return reading(raw, function, range, function == kVDC ? sign : 0);
    case kIDC:
    case kIAC: {
        if (range > 1) return {};
        if (raw == kRawOverRangeVolts) return overRange(function, range);
        if (raw == kRawError) return error(function, range);
        if (raw > kRawOverRangeVolts) return {};
        // Scaled in 32 bits: the current of a high raw value does not fit the 16-bit reading.
        const std::uint32_t value = plusHW ? raw * 100 / 39 : raw * 10 / 39;
        if (value > 0xFFFF) return overRange(function, range);
        return reading(value, function, range, function == kIDC ? sign : 0);
    }
    case kRES:
        if (range > 5) return {};
        if (raw == kRawError) return error(function, range);
        if (raw >= kRawOverRangeOhms) return overRange(function, range);
        return reading(raw, function, range, 0);
    case kCAP:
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
    default:
        // Function 48 (and the unused 56): the raw value and range as they come.
        return reading(raw, function, range, 0);
    }
}

/*
 * Gives a DMM reading a number or a text. A per-function scale table splits the raw value into an
 * integer part, a fraction and a power of ten. dmmScale does that split, and both dmmToValue and
 * formatDmmValue build on it. formatDmmField uses its own layout table to fill a fixed
 * nine-character field. In each output, the flags are checked before the value, so pending,
 * marker, over-range and error readings never reach the scale.
 */
#include "core/codecs/DmmFormat.h"

#include "platform/base/DebugOutput.h"

#include <cfloat>
#include <cmath>

namespace {

// divisor splits the raw value into integer and fraction; exponent is the power of ten of the
// whole value.
struct ScaleEntry {
    std::uint32_t divisor;
    int exponent;
    bool final; // no lowering of the divisor for small values
};

// A divisor of 0 means no scale. This covers voltage and current range 0, any unlisted range, and
// Other.
ScaleEntry scaleEntry(DmmFunction function, std::uint8_t range) {
    using F = DmmFunction;
    switch (function) {
    case F::Vdc:
    case F::Vac:
    case F::Idc:
    case F::Iac:
        switch (range) {
        case 1:
            return {10000, 0, false};
        case 2:
            return {1000, 0, false};
        case 3:
            return {100, 0, true};
        default:
            return {0, 0, false};
        }
    case F::Res: {
        static constexpr ScaleEntry table[] = {{100, 0, true},  {10000, 3, false}, {1000, 3, false},
                                               {100, 3, false}, {10000, 6, false}, {1000, 6, false}};
        // For example, range 1 with raw 12345 splits into 1 and 2345 over 10000, with exponent 3,
        // which is 1.2345 k.
        return range < 6 ? table[range] : ScaleEntry{0, 0, false};
    }
    case F::Cap: {
        static constexpr ScaleEntry table[] = {{10000, -9, false}, {1000, -9, false}, {100, -9, false},
                                               {10000, -6, false}, {1000, -6, false}, {100, -6, false},
                                               {10000, -3, false}, {1000, -3, false}};
        return range < 8 ? table[range] : ScaleEntry{0, 0, false};
    }
    default:
        return {0, 0, false};
    }
}

const char* prefixFor(int exponent) {
    switch (exponent) {
    case -12:
        return " p";
    case -9:
        return " n";
    case -6:
        return " \xC2\xB5"; // micro sign
    case -3:
        return " m";
    case 3:
        return " k";
    case 6:
        return " M";
    default:
        return "";
    }
}

// The list field's point index, divisor and prefix character; its own table, not the scale's.
struct FieldLayout {
    int point;
    std::uint32_t divisor;
    wchar_t prefix;
};

FieldLayout fieldLayout(DmmFunction function, std::uint8_t range) {
    using F = DmmFunction;
    constexpr FieldLayout plain{2, 10000, L' '};
    switch (function) {
    case F::Vdc:
    case F::Vac:
    case F::Idc:
    case F::Iac: {
        static constexpr FieldLayout table[] = {plain, plain, {3, 1000, L' '}, {4, 100, L' '}};
        return range < 4 ? table[range] : plain;
    }
    case F::Cap: {
        // Ranges 5-7 follow the scale table (hundreds of microfarads, then millifarads), so a reading
        // there keeps its magnitude.
        static constexpr FieldLayout table[] = {
            {2, 10000, L'n'},     {3, 1000, L'n'},     {4, 100, L'n'},   {2, 10000, L'\u00B5'},
            {3, 1000, L'\u00B5'}, {4, 100, L'\u00B5'}, {2, 10000, L'm'}, {3, 1000, L'm'}};
        return range < 8 ? table[range] : plain;
    }
    case F::Res: {
        static constexpr FieldLayout table[] = {{4, 100, L' '}, {2, 10000, L'k'}, {3, 1000, L'k'},
                                                {4, 100, L'k'}, {2, 10000, L'M'}, {3, 1000, L'M'}};
        return range < 6 ? table[range] : plain;
    }
    default:
        return plain;
    }
}

// These flags mean the reading is shown as text and has no number.
bool hasFixedText(std::uint8_t flags) {
    return flags & (dmm::kPending | dmm::kMarker | dmm::kOverRange | dmm::kError);
}

} // namespace

DmmScale dmmScale(const DmmReading& reading) {
    const std::uint16_t raw = reading.value;
    DmmScale s;
    // Zero gets divisor 1 and exponent 0 for every function, even one without a scale, so it reads
    // as a plain 0.
    if (raw == 0) {
        s.divisor = 1;
        return s;
    }
    const ScaleEntry e = scaleEntry(reading.function, reading.range);
    if (e.divisor == 0) return s;
    s.divisor = e.divisor;
    s.exponent = e.exponent;
    // A value below its divisor moves down one SI prefix. For example, VDC range 1 with raw 500
    // becomes divisor 10 and exponent -3, giving 50 m. Entries marked final, and divisors below
    // 1000, are left as they are.
    if (!e.final && s.divisor >= 1000 && raw < s.divisor) {
        s.divisor /= 1000;
        s.exponent -= 3;
    }
    if (s.divisor == 1) {
        s.integer = raw;
    } else {
        s.integer = raw / s.divisor;
        s.fraction = raw % s.divisor;
    }
    return s;
}

float dmmToValue(const DmmReading& reading) {
    // Every reading that is shown as text gives the largest float, the same as a reading without a
    // scale.
    if (hasFixedText(reading.flags)) return FLT_MAX;
    const DmmScale s = dmmScale(reading);
    if (s.divisor == 0) return FLT_MAX;
    // For example, VDC range 2 with raw 12345 gives 12 + 345/1000, which is 12.345 V.
    double v = (s.integer + static_cast<double>(s.fraction) / s.divisor) * std::pow(10.0, s.exponent);
    // A resistance is never negative, even if its flag says so.
    if ((reading.flags & dmm::kNegative) && reading.function != DmmFunction::Res) v = -v;
    return static_cast<float>(v);
}

std::string formatDmmValue(const DmmReading& reading) {
    const std::uint8_t flags = reading.flags;
    // The order matters: pending gives empty text, and a marker wins over over-range or error.
    if (flags & dmm::kPending) return {};
    if (flags & dmm::kMarker) {
        if (reading.function == DmmFunction::Res) return "Active";
        if (reading.function == DmmFunction::Cap) return "Lo-Z";
        return "---";
    }
    if (flags & (dmm::kOverRange | dmm::kError)) return "+ + +";
    // Zero is shown as "0", with no sign and no prefix.
    if (reading.value == 0) return "0";
    const DmmScale s = dmmScale(reading);
    if (s.divisor == 0) return {};
    const char* sign = (flags & dmm::kNegative) ? "-" : "";
    const char* prefix = prefixFor(s.exponent);
    const int integer = static_cast<int>(s.integer);
    const int fraction = static_cast<int>(s.fraction);
    // For example, VDC range 1 with raw 20000 is divisor 10000 with fraction 0, so it is shown as
    // "2".
    if (s.divisor == 1 || s.fraction == 0) return plat::formatString("%s%d%s", sign, integer, prefix);
    // The fraction with as many digits as the divisor has zeros (10000 down to 10).
    int digits = 0;
    for (std::uint32_t d = s.divisor; d > 1; d /= 10)
        ++digits;
    // Leading zeros of the fraction are kept. Raw 12045 at divisor 1000 gives "12.045", and raw
    // 12340 gives "12.340".
    return plat::formatString("%s%d.%0*d%s", sign, integer, digits, fraction, prefix);
}

std::wstring formatDmmField(const DmmReading& reading) {
    using namespace dmm;
    using F = DmmFunction;
    const std::uint16_t raw = reading.value;
    const std::uint8_t flags = reading.flags;
    const DmmFunction function = reading.function;
    // The unit is written before any early return, so pending, marker and over-range fields keep
    // it. Other leaves index 8 blank.
    std::wstring f(9, L' ');
    switch (function) {
    case F::Vdc:
    case F::Vac:
        f[8] = L'V';
        break;
    case F::Idc:
    case F::Iac:
        f[8] = L'A';
        break;
    case F::Res:
        f[8] = L'\u03A9';
        break;
    case F::Cap:
        f[8] = L'F';
        break;
    default:
        break;
    }
    if (flags & kPending) return f;
    if (flags & kMarker) {
        const wchar_t* text = function == F::Res ? L"Active" : function == F::Cap ? L" Lo-Z " : L" -----";
        // This replaces indices 1-6, leaving index 0 and the prefix position 7 as spaces.
        f.replace(1, 6, text);
        return f;
    }
    if (flags & (kOverRange | kError)) {
        f.replace(1, 6, L"  +++ ");
        return f;
    }

    const FieldLayout layout = fieldLayout(function, reading.range);
    const int p = layout.point;
    const std::uint32_t d = layout.divisor;
    // Zero always shows '+', even when flagged negative.
    f[0] = (raw != 0 && (flags & kNegative)) ? L'-' : L'+';
    f[p] = L'.';
    f[7] = layout.prefix;
    // Integer part right-aligned before the point; it never reaches the sign at index 0.
    std::uint32_t integer = raw / d;
    int at = p - 1;
    do {
        f[at--] = static_cast<wchar_t>(L'0' + integer % 10);
        integer /= 10;
    } while (integer != 0 && at >= 1);
    std::uint32_t fraction = raw % d;
    // The fraction fills indices 6 down to one past the point, which is 6 - point digits, matching
    // the divisor. For example, VDC range 2 with raw 12345 gives "+12.345 V".
    for (int i = 6; i > p; --i) {
        f[i] = static_cast<wchar_t>(L'0' + fraction % 10);
        fraction /= 10;
    }
    return f;
}

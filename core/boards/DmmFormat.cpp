/*
 * Turns a meter reading (raw count, function, flags, range) into a scale, a float, a text and a
 * 9-character field. scaleEntry gives the divisor and decimal exponent for each function and
 * range. dmmScale splits raw into integer and fraction and steps down one prefix for small values.
 * dmmToValue and formatDmmValue build on that scale, while formatDmmField lays out its positions
 * from its own range switch.
 */
#include "core/boards/DmmFormat.h"

#include "platform/base/DebugOutput.h"

#include <cfloat>
#include <cmath>

namespace {

// A divisor of 0 marks an unknown function or range. Every caller checks for it and returns no
// value.
struct ScaleEntry {
    std::uint32_t divisor;
    int exponent;
    bool final; // no lowering of the divisor for small values
};

// Voltage and current know only ranges 1-3, so range 0 is unknown for them. Resistance uses
// indices 0-5 and capacitance 0-7.
ScaleEntry scaleEntry(std::uint8_t function, std::uint8_t range) {
    using namespace dmm;
    switch (function) {
    case kVDC:
    case kVAC:
    case kIDC:
    case kIAC:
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
    case kRES: {
        static constexpr ScaleEntry table[] = {{100, 0, true},  {10000, 3, false}, {1000, 3, false},
                                               {100, 3, false}, {10000, 6, false}, {1000, 6, false}};
        // Resistance range 4 gives divisor 10000 with exponent 6, so the reading is in mega units.
        return range < 6 ? table[range] : ScaleEntry{0, 0, false};
    }
    case kCAP: {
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

// A reading with any of these flags shows fixed text or nothing, never a number.
bool hasFixedText(std::uint8_t flags) {
    return flags & (dmm::kPending | dmm::kMarker | dmm::kOverRange | dmm::kError);
}

} // namespace

DmmScale dmmScale(std::uint16_t raw, std::uint8_t function, std::uint8_t /*flags*/, std::uint8_t range) {
    DmmScale s;
    // A zero reading skips the table: divisor 1 and exponent 0 make it valid even for an unknown
    // range.
    if (raw == 0) {
        s.divisor = 1;
        return s;
    }
    const ScaleEntry e = scaleEntry(function, range);
    if (e.divisor == 0) return s;
    s.divisor = e.divisor;
    s.exponent = e.exponent;
    // Example: VDC range 1 gives {10000, 0}. For raw 523, which is below 10000, the divisor
    // becomes 10 and the exponent -3, so the result is integer 52, fraction 3, read as 52.3 m.
    if (!e.final && s.divisor >= 1000 && raw < s.divisor) {
        s.divisor /= 1000;
        s.exponent -= 3;
    }
    // Divisor 1 comes from lowering 1000. Example: resistance range 2 with raw 500 gives integer
    // 500 with exponent 0.
    if (s.divisor == 1) {
        s.integer = raw;
    } else {
        s.integer = raw / s.divisor;
        s.fraction = raw % s.divisor;
    }
    return s;
}

float dmmToValue(std::uint16_t raw, std::uint8_t function, std::uint8_t flags, std::uint8_t range) {
    // FLT_MAX means there is no numeric value: fixed text, or an unknown range.
    if (hasFixedText(flags)) return FLT_MAX;
    const DmmScale s = dmmScale(raw, function, flags, range);
    if (s.divisor == 0) return FLT_MAX;
    // Example: resistance range 1 with raw 12345 gives 1 + 2345/10000 = 1.2345, times 10^3 =
    // 1234.5.
    double v = (s.integer + static_cast<double>(s.fraction) / s.divisor) * std::pow(10.0, s.exponent);
    // Resistance never takes the negative sign.
    if ((flags & dmm::kNegative) && function != dmm::kRES) v = -v;
    return static_cast<float>(v);
}

std::string formatDmmValue(std::uint16_t raw, std::uint8_t function, std::uint8_t flags, std::uint8_t range) {
    if (flags & dmm::kPending) return {};
    if (flags & dmm::kMarker) {
        if (function == dmm::kRES) return "Active";
        if (function == dmm::kCAP) return "Lo-Z";
        return "---";
    }
    if (flags & (dmm::kOverRange | dmm::kError)) return "+ + +";
    // Zero prints as "0" without sign or prefix.
    if (raw == 0) return "0";
    const DmmScale s = dmmScale(raw, function, flags, range);
    if (s.divisor == 0) return {};
    const char* sign = (flags & dmm::kNegative) ? "-" : "";
    const char* prefix = prefixFor(s.exponent);
    const int integer = static_cast<int>(s.integer);
    const int fraction = static_cast<int>(s.fraction);
    // Whole values drop the point. Example: VDC range 1 with raw 20000 prints "2".
    if (s.divisor == 1 || s.fraction == 0) return plat::formatString("%s%d%s", sign, integer, prefix);
    switch (s.divisor) {
    case 10000:
        // The fraction is zero-padded to the divisor's digits, so 10005 over 10000 prints
        // "1.0005".
        return plat::formatString("%s%d.%04d%s", sign, integer, fraction, prefix);
    case 1000:
        return plat::formatString("%s%d.%03d%s", sign, integer, fraction, prefix);
    case 100:
        return plat::formatString("%s%d.%02d%s", sign, integer, fraction, prefix);
    default:
        // Reached by divisor 10 after lowering, which has a single fraction digit.
        return plat::formatString("%s%d.%d%s", sign, integer, fraction, prefix);
    }
}

// Field layout: index 0 is the sign, 1-6 hold the digits and point, 7 the prefix and 8 the unit.
std::wstring formatDmmField(std::uint16_t raw, std::uint8_t function, std::uint8_t flags,
                            std::uint8_t range) {
    using namespace dmm;
    // For an unknown function the unit position stays a space.
    std::wstring f(9, L' ');
    switch (function) {
    case kVDC:
    case kVAC:
        f[8] = L'V';
        break;
    case kIDC:
    case kIAC:
        f[8] = L'A';
        break;
    case kRES:
        f[8] = L'\u03A9';
        break;
    case kCAP:
        f[8] = L'F';
        break;
    default:
        break;
    }
    if (flags & kPending) return f;
    if (flags & kMarker) {
        const wchar_t* text = function == kRES ? L"Active" : function == kCAP ? L" Lo-Z " : L" -----";
        // Each text is six characters and replaces indices 1-6 only, so the unit at 8 and the
        // blank prefix stay.
        f.replace(1, 6, text);
        return f;
    }
    if (flags & (kOverRange | kError)) {
        f.replace(1, 6, L"  +++ ");
        return f;
    }

    // Defaults: the point at index 2, one integer digit at 1 and four fraction digits at 3-6, with
    // divisor 10000.
    int p = 2;
    std::uint32_t d = 10000;
    wchar_t c = L' ';
    switch (function) {
    case kVDC:
    case kVAC:
    case kIDC:
    case kIAC:
        if (range == 2) p = 3, d = 1000;
        if (range == 3) p = 4, d = 100;
        break;
    case kCAP:
        switch (range) {
        case 0:
            c = L'n';
            break;
        case 1:
            c = L'n', p = 3, d = 1000;
            break;
        case 2:
            c = L'n', p = 4, d = 100;
            break;
        case 3:
            c = L'\u00B5';
            break;
        case 4:
            c = L'\u00B5', p = 3, d = 1000;
            break;
        default:
            break;
        }
        break;
    case kRES:
        switch (range) {
        case 0:
            p = 4, d = 100;
            break;
        case 1:
            c = L'k';
            break;
        case 2:
            c = L'k', p = 3, d = 1000;
            break;
        case 3:
            c = L'k', p = 4, d = 100;
            break;
        case 4:
            c = L'M';
            break;
        case 5:
            c = L'M', p = 3, d = 1000;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }

    // A zero reading shows "+" even when the negative flag is set.
    f[0] = (raw != 0 && (flags & kNegative)) ? L'-' : L'+';
    f[p] = L'.';
    f[7] = c;
    // Integer part right-aligned before the point; it never reaches the sign at index 0.
    std::uint32_t integer = raw / d;
    int at = p - 1;
    // The do-while writes at least one digit, so an integer part of 0 still shows "0". Example:
    // VDC range 2 with raw 12345 gives "+12.345 V".
    do {
        f[at--] = static_cast<wchar_t>(L'0' + integer % 10);
        integer /= 10;
    } while (integer != 0 && at >= 1);
    std::uint32_t fraction = raw % d;
    // Fills from index 6 back to just after the point. That is 6 - p digits, which matches the
    // divisor: with p 3 and d 1000, three digits.
    for (int i = 6; i > p; --i) {
        f[i] = static_cast<wchar_t>(L'0' + fraction % 10);
        fraction /= 10;
    }
    return f;
}

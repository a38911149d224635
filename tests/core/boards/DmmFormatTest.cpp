/*
 * Tests the text and value forms of a decoded meter reading. These are formatDmmValue's short
 * text, dmmScale's divisor and exponent, dmmToValue's float and formatDmmField's fixed-width wide
 * field. In formatDmmValue the flags win over the raw value: pending first, then marker, then over
 * range or error. dmmToValue gives FLT_MAX for any of these flags, or when there is no scale.
 */
#include "core/codecs/DmmFormat.h"

#include "tests/core/boards/DmmFunctionNames.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace dmm;

namespace {

using namespace dmm_test;

// One row holds the reading's raw value, function, flags and range, and the expected text. The
// loop passes these in the order raw, flags, range, function.
struct TextCase {
    std::uint16_t raw;
    DmmFunction function;
    std::uint8_t flags, range;
    const char* text;
};

} // namespace

TEST(DmmFormat, ValueTextsForEveryFlagBranchAndScale) {
    const TextCase cases[] = {
        {12345, VDC, 0, 1, "1.2345"},
        {1234, VDC, 0, 1, "123.4 m"}, // divisor lowered to 10, exponent -3
        {15000, RES, 0, 4, "1.5000 M"},
        {470, CAP, 0, 4, "470 n"},
        {4800, VDC, kNegative, 3, "-48"}, // final scale: no lowering
        {5200, CAP, 0, 1, "5.200 n"},     // 5.2 nF on range 1
        {25000, RES, 0, 5, "25 M"},       // wire against shield: fraction 0
        {1250, RES, 0, 0, "12.50"},       // 12.5 ohm short, final
        {50, RES, 0, 0, "0.50"},          // final: stays at divisor 100
        {500, RES, 0, 1, "50"},           // 10000 -> 10, exponent 0
        {999, CAP, 0, 0, "99.9 p"},       // nF x 1e4 below the divisor: picofarads
        {1001, CAP, 0, 1, "1.001 n"},
        {12340, VAC, 0, 2, "12.340"},
        {120, VAC, 0, 2, "120 m"},           // 1000 -> 1: whole millivolts
        {105, IDC, kNegative, 1, "-10.5 m"}, // 10000 -> 10: "%s%d.%d%s"
        {250, IDC, 0, 1, "25 m"},            // fraction 0: no point
        {12345, VDC, 0, 0, ""},              // range 0 is unscaled: blank
        {12345, CAP, 0, 9, ""},              // no such range
        {0, VDC, kNegative, 3, "0"},
        {1, VDC, kPending | kOverRange, 3, ""}, // pending wins over everything
        {1, RES, kMarker, 3, "Active"},
        {1, CAP, kMarker, 3, "Lo-Z"},
        {1, VAC, kMarker, 3, "---"},
        {1, VDC, kMarker | kOverRange, 3, "---"}, // marker before over range
        {1, VDC, kOverRange, 3, "+ + +"},
        {1, IAC, kError, 1, "+ + +"},
        {0, VDC, kError, 1, "+ + +"}, // flags before raw 0
        {3, CAP, 0, 3, "0.3 n"},      // uF x 1e4 below the divisor: nanofarads
        {1505, CAP, 0, 3, "150.5 n"},
        {15000, CAP, 0, 3, "1.5000 \xC2\xB5"},
    };
    // The message names the row, since the table has no trace for each row.
    for (const auto& c : cases) {
        EXPECT_EQ(formatDmmValue({c.raw, c.flags, c.range, c.function}), c.text)
            << "raw " << c.raw << " function " << int(c.function) << " flags " << int(c.flags) << " range "
            << int(c.range);
    }
}

TEST(DmmFormat, ScaleLowersTheDivisorOnlyBelowIt) {
    // 9999 on RES range 4 is below the divisor 10000, so the divisor is lowered to 10 with
    // exponent 3: 9999 / 10 = 999, remainder 9.
    DmmScale s = dmmScale({9999, 0, 4, RES});
    EXPECT_EQ(s.divisor, 10u);
    EXPECT_EQ(s.exponent, 3);
    EXPECT_EQ(s.integer, 999u);
    EXPECT_EQ(s.fraction, 9u);
    s = dmmScale({10000, 0, 4, RES});
    EXPECT_EQ(s.divisor, 10000u);
    EXPECT_EQ(s.exponent, 6);
    // The unlisted range 9 for RES gives divisor 1, while VDC range 4 has no scale at all: divisor
    // 0 and integer 0.
    s = dmmScale({0, 0, 9, RES});
    EXPECT_EQ(s.divisor, 1u);
    s = dmmScale({5, 0, 4, VDC});
    EXPECT_EQ(s.divisor, 0u);
    EXPECT_EQ(s.integer, 0u);
}

TEST(DmmFormat, ToValueScalesSignsAndMarksNoValue) {
    EXPECT_FLOAT_EQ(dmmToValue({4800, kNegative, 3, VDC}), -48.0f);
    EXPECT_FLOAT_EQ(dmmToValue({25000, kNegative, 5, RES}), 25.0e6f); // resistance is never negative
    EXPECT_FLOAT_EQ(dmmToValue({5200, 0, 1, CAP}), 5.2e-9f);
    // Raw 1234 on VDC range 1 gives 0.1234, so that range divides by 10000 with exponent 0.
    EXPECT_FLOAT_EQ(dmmToValue({1234, 0, 1, VDC}), 0.1234f);
    EXPECT_FLOAT_EQ(dmmToValue({0, 0, 1, IDC}), 0.0f);
    for (std::uint8_t flags : {kPending, kMarker, kOverRange, kError})
        EXPECT_EQ(dmmToValue({100, flags, 1, VDC}), FLT_MAX) << int(flags);
    // VDC range 0 has no scale, so it also reads FLT_MAX.
    EXPECT_EQ(dmmToValue({100, 0, 0, VDC}), FLT_MAX); // no scale
}

TEST(DmmFormat, FieldPlacesPointPrefixAndUnit) {
    // Every expected field is nine characters: a sign or space, a six-character right-aligned
    // number or marker, one prefix character or space, and the unit.
    struct FieldCase {
        std::uint16_t raw;
        DmmFunction function;
        std::uint8_t flags, range;
        const wchar_t* field;
    } cases[] = {
        {12345, VDC, kNegative, 2, L"-12.345 V"},
        {12345, VDC, 0, 1, L"+1.2345 V"},
        {4800, VDC, kNegative, 3, L"- 48.00 V"},
        {0, VDC, kNegative, 3, L"+  0.00 V"}, // no minus on zero
        {5200, CAP, 0, 1, L"+ 5.200nF"},
        {470, CAP, 0, 4, L"+ 0.470\u00B5F"},
        {12, CAP, 0, 2, L"+  0.12nF"},
        {42000, CAP, 0, 5, L"+420.00\u00B5F"}, // the field keeps the scale's magnitude above 40 µF
        {15000, CAP, 0, 6, L"+1.5000mF"},
        {15000, CAP, 0, 7, L"+15.000mF"},
        {25000, RES, 0, 5, L"+25.000M\u03A9"},
        {1250, RES, 0, 0, L"+ 12.50 \u03A9"},
        {500, IAC, 0, 1, L"+0.0500 A"},
        {1, VDC, kPending, 1, L"        V"},
        {1, RES, kMarker, 1, L" Active \u03A9"},
        {1, CAP, kMarker, 1, L"  Lo-Z  F"},
        {1, IDC, kMarker, 1, L"  ----- A"},
        {1, VAC, kOverRange, 1, L"   +++  V"},
        {1, VAC, kError, 1, L"   +++  V"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDmmField({c.raw, c.flags, c.range, c.function}), std::wstring(c.field))
            << c.raw << " " << int(c.range);
    }
}

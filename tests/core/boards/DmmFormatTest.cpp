#include "core/codecs/DmmFormat.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace dmm;

namespace {

struct TextCase {
    std::uint16_t raw;
    std::uint8_t function, flags, range;
    const char* text;
};

} // namespace

TEST(DmmFormat, ValueTextsForEveryFlagBranchAndScale) {
    const TextCase cases[] = {
        {12345, kVDC, 0, 1, "1.2345"},
        {1234, kVDC, 0, 1, "123.4 m"}, // divisor lowered to 10, exponent -3
        {15000, kRES, 0, 4, "1.5000 M"},
        {470, kCAP, 0, 4, "470 n"},
        {4800, kVDC, kNegative, 3, "-48"}, // final scale: no lowering
        {5200, kCAP, 0, 1, "5.200 n"},     // 5.2 nF on range 1
        {25000, kRES, 0, 5, "25 M"},       // wire against shield: fraction 0
        {1250, kRES, 0, 0, "12.50"},       // 12.5 ohm short, final
        {50, kRES, 0, 0, "0.50"},          // final: stays at divisor 100
        {500, kRES, 0, 1, "50"},           // 10000 -> 10, exponent 0
        {999, kCAP, 0, 0, "99.9 p"},       // nF x 1e4 below the divisor: picofarads
        {1001, kCAP, 0, 1, "1.001 n"},
        {12340, kVAC, 0, 2, "12.340"},
        {120, kVAC, 0, 2, "120 m"},           // 1000 -> 1: whole millivolts
        {105, kIDC, kNegative, 1, "-10.5 m"}, // 10000 -> 10: "%s%d.%d%s"
        {250, kIDC, 0, 1, "25 m"},            // fraction 0: no point
        {12345, kVDC, 0, 0, ""},              // range 0 is unscaled: blank
        {12345, kCAP, 0, 9, ""},              // no such range
        {0, kVDC, kNegative, 3, "0"},
        {1, kVDC, kPending | kOverRange, 3, ""}, // pending wins over everything
        {1, kRES, kMarker, 3, "Active"},
        {1, kCAP, kMarker, 3, "Lo-Z"},
        {1, kVAC, kMarker, 3, "---"},
        {1, kVDC, kMarker | kOverRange, 3, "---"}, // marker before over range
        {1, kVDC, kOverRange, 3, "+ + +"},
        {1, kIAC, kError, 1, "+ + +"},
        {0, kVDC, kError, 1, "+ + +"}, // flags before raw 0
        {3, kCAP, 0, 3, "0.3 n"},      // uF x 1e4 below the divisor: nanofarads
        {1505, kCAP, 0, 3, "150.5 n"},
        {15000, kCAP, 0, 3, "1.5000 \xC2\xB5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDmmValue(c.raw, c.function, c.flags, c.range), c.text)
            << "raw " << c.raw << " function " << int(c.function) << " flags " << int(c.flags) << " range "
            << int(c.range);
    }
}

TEST(DmmFormat, ScaleLowersTheDivisorOnlyBelowIt) {
    DmmScale s = dmmScale(9999, kRES, 0, 4);
    EXPECT_EQ(s.divisor, 10u);
    EXPECT_EQ(s.exponent, 3);
    EXPECT_EQ(s.integer, 999u);
    EXPECT_EQ(s.fraction, 9u);
    s = dmmScale(10000, kRES, 0, 4);
    EXPECT_EQ(s.divisor, 10000u);
    EXPECT_EQ(s.exponent, 6);
    s = dmmScale(0, kRES, 0, 9);
    EXPECT_EQ(s.divisor, 1u);
    s = dmmScale(5, kVDC, 0, 4);
    EXPECT_EQ(s.divisor, 0u);
    EXPECT_EQ(s.integer, 0u);
}

TEST(DmmFormat, ToValueScalesSignsAndMarksNoValue) {
    EXPECT_FLOAT_EQ(dmmToValue(4800, kVDC, kNegative, 3), -48.0f);
    EXPECT_FLOAT_EQ(dmmToValue(25000, kRES, kNegative, 5), 25.0e6f); // resistance is never negative
    EXPECT_FLOAT_EQ(dmmToValue(5200, kCAP, 0, 1), 5.2e-9f);
    EXPECT_FLOAT_EQ(dmmToValue(1234, kVDC, 0, 1), 0.1234f);
    EXPECT_FLOAT_EQ(dmmToValue(0, kIDC, 0, 1), 0.0f);
    for (std::uint8_t flags : {kPending, kMarker, kOverRange, kError})
        EXPECT_EQ(dmmToValue(100, kVDC, flags, 1), FLT_MAX) << int(flags);
    EXPECT_EQ(dmmToValue(100, kVDC, 0, 0), FLT_MAX); // no scale
}

TEST(DmmFormat, FieldPlacesPointPrefixAndUnit) {
    struct FieldCase {
        std::uint16_t raw;
        std::uint8_t function, flags, range;
        const wchar_t* field;
    } cases[] = {
        {12345, kVDC, kNegative, 2, L"-12.345 V"},
        {12345, kVDC, 0, 1, L"+1.2345 V"},
        {4800, kVDC, kNegative, 3, L"- 48.00 V"},
        {0, kVDC, kNegative, 3, L"+  0.00 V"}, // no minus on zero
        {5200, kCAP, 0, 1, L"+ 5.200nF"},
        {470, kCAP, 0, 4, L"+ 0.470\u00B5F"},
        {12, kCAP, 0, 2, L"+  0.12nF"},
        {42000, kCAP, 0, 5, L"+420.00\u00B5F"}, // the field keeps the scale's magnitude above 40 µF
        {15000, kCAP, 0, 6, L"+1.5000mF"},
        {15000, kCAP, 0, 7, L"+15.000mF"},
        {25000, kRES, 0, 5, L"+25.000M\u03A9"},
        {1250, kRES, 0, 0, L"+ 12.50 \u03A9"},
        {500, kIAC, 0, 1, L"+0.0500 A"},
        {1, kVDC, kPending, 1, L"        V"},
        {1, kRES, kMarker, 1, L" Active \u03A9"},
        {1, kCAP, kMarker, 1, L"  Lo-Z  F"},
        {1, kIDC, kMarker, 1, L"  ----- A"},
        {1, kVAC, kOverRange, 1, L"   +++  V"},
        {1, kVAC, kError, 1, L"   +++  V"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDmmField(c.raw, c.function, c.flags, c.range), std::wstring(c.field))
            << c.raw << " " << int(c.range);
    }
}

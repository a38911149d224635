/*
 * Checks DmmCellMath's arithmetic on stored DMM cells. It covers which value and text a cell shows
 * in the live, reference and difference views, and the text style chosen from a value's flags. It
 * also covers the column scale and bar length that size the bars, and the voltage checks that
 * decide whether resistance and capacitance may be read. Each cell is first turned into a
 * DmmReading by DmmResultCell::fromGroup, so these cases also pin that conversion to the flags'
 * meaning. The tables run in loops under SCOPED_TRACE, so a failure names its case.
 */
#include "passes/dmm/DmmCellMath.h"

#include "passes/dmm/DmmResultCell.h"

#include "core/codecs/DmmCodes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

using Cell = jobdb::ManualResults::DmmGroup; // {status (flags), range, raw value}
using Style = DmmCellMath::TextStyle;

// A stored cell as the reading of a function.
DmmReading as(const Cell& cell, DmmFunction function = DmmFunction::Vdc) {
    // Every cell is decoded as VDC unless a function is given; the resistance and capacitance
    // checks pass VAC, RES and CAP, so each cell is scaled by its own function.
    return DmmResultCell::fromGroup(cell, function);
}

// On range 3 a count is a hundredth of a volt, so 4800 with the negative flag is -48 V and 500 is
// 5 V.
constexpr Cell kMinus48{dmm::kNegative, 3, 4800}; // -48 V on the 440 V range
constexpr Cell kFive{0, 3, 500};                  // 5 V
constexpr Cell kOver{dmm::kOverRange, 3, 0};
constexpr Cell kEmpty{}; // no value (flags 0x40)
constexpr Cell kSkipped{dmm::kMarker, 0, 0};

// As the cases below use them, view picks the side shown (0 live, 1 reference, 2 difference) and
// kind picks the difference (0 A-B, 1 B-A, 2 magnitude); value is compared only when overRange is
// false.
struct ShownCase {
    const char* name;
    Cell live, reference;
    std::uint8_t view, kind;
    bool overRange;
    float value;
    std::string text;
};

// With live -48 V and reference 5 V, A-B is -48 - 5 = -53 and B-A is 53, while |A-B| takes the
// larger magnitude less the smaller, 48 - 5 = 43. When one side is over range or empty, the other
// side is shown instead, negated where it would have been subtracted. So A-B with the live side
// over range shows -5, and B-A with the reference over range shows 48.
TEST(DmmCellMath, ValueAndTextByViewAndDifferenceKind) {
    const std::vector<ShownCase> cases = {
        {"live", kMinus48, kFive, 0, 0, false, -48.0f, "-48"},
        {"reference", kMinus48, kFive, 1, 0, false, 5.0f, "5"},
        {"reference empty", kMinus48, kEmpty, 1, 0, true, 0, ""},
        {"A-B", kMinus48, kFive, 2, 0, false, -53.0f, "-53"},
        {"B-A", kMinus48, kFive, 2, 1, false, 53.0f, "53"},
        {"|A-B|: larger magnitude minus smaller", kMinus48, kFive, 2, 2, false, 43.0f, "43"},
        {"A-B, live over range: reference negated", kOver, kFive, 2, 0, false, -5.0f, "-5"},
        {"A-B, reference over range: live", kMinus48, kOver, 2, 0, false, -48.0f, "-48"},
        {"B-A, reference over range: live negated", kMinus48, kOver, 2, 1, false, 48.0f, "48"},
        {"B-A, live over range: reference", kOver, kFive, 2, 1, false, 5.0f, "5"},
        {"|A-B|, one side over range: its magnitude", kMinus48, kOver, 2, 2, false, 48.0f, "48"},
        {"|A-B|, an empty side counts as over range", kEmpty, kMinus48, 2, 2, false, 48.0f, "48"},
        {"both over range", kOver, kEmpty, 2, 0, true, 0, ""},
        {"skipped cell shows its marker text", kSkipped, kFive, 0, 0, true, 0, "---"},
        {"over range text", kOver, kFive, 0, 0, true, 0, "+ + +"},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DmmShownValue v = DmmCellMath::shown(as(c.live), as(c.reference), c.view, c.kind);
        EXPECT_EQ(v.overRange, c.overRange);
        // An over-range result has no meaningful number, so only its flag and its text are
        // compared.
        if (!c.overRange) {
            EXPECT_NEAR(v.value, c.value, 1e-3f);
        }
        EXPECT_EQ(DmmCellMath::text(as(c.live), as(c.reference), c.view, c.kind), c.text);
    }
}

TEST(DmmCellMath, TextStyleFollowsTheFlagsOfTheValueShown) {
    const std::vector<std::pair<std::uint8_t, Style>> cases = {
        {0x00, Style::Plain},
        {dmm::kNegative, Style::Plain},
        {dmm::kPending, Style::Plain},
        {0x48, Style::Plain},
        {dmm::kMarker, Style::BoldGrey},
        {dmm::kOverRange, Style::DarkGreen},
        {dmm::kError, Style::DarkGreen},
    };
    // Only the marker flag, which gives BoldGrey, and the over-range and error flags, which give
    // DarkGreen, change the style; every other listed flag value stays Plain.
    for (const auto& [flags, style] : cases)
        EXPECT_EQ(DmmCellMath::textStyle(flags), style) << int(flags);
    // A difference carries both sides' flags only when it is over range.
    EXPECT_EQ(DmmCellMath::shown(as(kSkipped), as(kOver), 2, 0).flags, dmm::kMarker | dmm::kOverRange);
    // Here the reference is over range but the live side has a value, so the difference is a valid
    // -48 and carries flags 0.
    EXPECT_EQ(DmmCellMath::shown(as(kMinus48), as(kOver), 2, 0).flags, 0);
}

// The scale is the largest magnitude among values that are not over range: |-48| beats 5, giving
// 48. With nothing to scale by, whether everything is over range or the list is empty, the scale
// is FLT_MAX.
TEST(DmmCellMath, ColumnScaleLeavesOverRangeOut) {
    const DmmShownValue a{false, -48.0f, 0}, b{false, 5.0f, 0}, over{true, 0, dmm::kOverRange};
    EXPECT_FLOAT_EQ(DmmCellMath::columnScale(std::vector<DmmShownValue>{a, b, over}), 48.0f);
    EXPECT_FLOAT_EQ(DmmCellMath::columnScale(std::vector<DmmShownValue>{over, over}), FLT_MAX);
    EXPECT_FLOAT_EQ(DmmCellMath::columnScale(std::vector<DmmShownValue>{}), FLT_MAX);
    EXPECT_FLOAT_EQ(DmmCellMath::columnScale(std::vector<DmmShownValue>{{false, 0.0f, 0}}), 0.0f);

    // The bar is the magnitude over the scale times the width: 24 / 48 of 100 is 50, and -48 gives
    // the full 100 because the sign is dropped. 96 would give 200 and is cut to the cell's width.
    EXPECT_EQ(DmmCellMath::barLength({false, 24.0f, 0}, 48.0f, 100), 50);
    EXPECT_EQ(DmmCellMath::barLength({false, -48.0f, 0}, 48.0f, 100), 100);
    EXPECT_EQ(DmmCellMath::barLength({false, 96.0f, 0}, 48.0f, 100), 100) << "clipped to the cell";
    EXPECT_EQ(DmmCellMath::barLength({false, 0.0f, 0}, 48.0f, 100), 0);
    EXPECT_EQ(DmmCellMath::barLength(over, 48.0f, 100), 0);
    // A FLT_MAX scale (nothing measured) and a zero scale both give a bar of 0.
    EXPECT_EQ(DmmCellMath::barLength(a, FLT_MAX, 100), 0);
    EXPECT_EQ(DmmCellMath::barLength(a, 0.0f, 100), 0);
}

// The DC, AC and resistance cells of one pair, with whether resistance and then capacitance may be
// read.
struct CheckCase {
    const char* name;
    Cell vdc, vac, res;
    bool resistance, capacitance;
};

// The cases bracket the limits without stating them. 0.05 V DC passes and 0.11 V fails, and a
// negative DC is judged by its size. 0.14 V AC passes and 0.16 V fails. Capacitance also needs a
// high resistance: 200 k blocks it, while 1 M or an open line allows it. A voltage that is over
// range or was never measured blocks both.
TEST(DmmCellMath, VoltageCheckBeforeResistanceAndCapacitance) {
    // On range 1 a count is 0.1 mV, so 500 is 0.05 V and 1600 is 0.16 V.
    constexpr Cell quietDc{0, 1, 500};                      // 0.05 V
    constexpr Cell quietDcNegative{dmm::kNegative, 1, 500}; // -0.05 V
    constexpr Cell quietAc{0, 1, 1000};                     // 0.1 V
    constexpr Cell open{dmm::kOverRange, 5, 0};
    constexpr Cell twoHundredK{0, 3, 20000}; // 200.00 k
    constexpr Cell oneMeg{0, 4, 10000};      // 1.0000 M
    const std::vector<CheckCase> cases = {
        {"5 V DC", {0, 2, 5000}, {0, 1, 0}, open, false, false},
        {"-48 V DC", kMinus48, {0, 1, 0}, open, false, false},
        {"0.05 V DC, 0.1 V AC, 200 kOhm", quietDc, quietAc, twoHundredK, true, false},
        {"-0.05 V DC, open", quietDcNegative, quietAc, open, true, true},
        {"quiet and 1 MOhm", quietDc, quietAc, oneMeg, true, true},
        {"0.11 V DC", {0, 1, 1100}, quietAc, open, false, false},
        {"0.16 V AC", quietDc, {0, 1, 1600}, open, false, false},
        {"0.14 V AC", quietDc, {0, 1, 1400}, open, true, true},
        {"VDC over range", kOver, quietAc, open, false, false},
        {"VAC over range", quietDc, kOver, open, false, false},
        {"VDC never measured", kEmpty, quietAc, open, false, false},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DmmReading vdc = as(c.vdc, DmmFunction::Vdc), vac = as(c.vac, DmmFunction::Vac);
        EXPECT_EQ(DmmCellMath::allowsResistance(vdc, vac), c.resistance);
        EXPECT_EQ(DmmCellMath::allowsCapacitance(vdc, vac, as(c.res, DmmFunction::Res)), c.capacitance);
    }
}

} // namespace

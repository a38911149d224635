/*
 * Table tests of CompareCell's shown value, its percent texts and chart bar width, and of
 * AntennaSense's mapping from an identification byte to a kind and a message. Each case names its
 * inputs in the failure text.
 */
#include "passes/common/CompareCell.h"
#include "passes/rflevel/AntennaSense.h"

#include <gtest/gtest.h>

namespace {

using CompareCell::shown;
// Stands for a missing side.
constexpr std::optional<int> none;

// View 0 shows A and view 1 shows B. View 2 shows a difference chosen by its second argument: 2 is
// the absolute value, 0 is A - B, and 1 is B - A, with negatives shown as 0. In a difference a
// missing side counts as 0, and only both missing gives none.
TEST(CompareCell, DifferenceTable) {
    struct Case {
        std::uint8_t view, difference;
        std::optional<int> a, b, expected;
    };
    const Case cases[] = {
        {0, 0, 40, 100, 40},   {1, 0, 40, 100, 100},  {0, 0, none, 100, none},
        // | A - B |: both, one side, neither.
        {2, 2, 40, 100, 60},   {2, 2, 100, 40, 60},   {2, 2, 40, none, 40}, {2, 2, none, 40, 40},
        {2, 2, none, none, none},
        // A - B: negatives show as 0; a missing side counts as 0.
        {2, 0, 100, 40, 60},   {2, 0, 40, 100, 0},    {2, 0, 10, none, 10}, {2, 0, none, 10, 0},
        {2, 0, none, none, none},
        // B - A.
        {2, 1, 40, 100, 60},   {2, 1, 100, 40, 0},    {2, 1, none, 10, 10}, {2, 1, 10, none, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.view, c.difference, c.a, c.b), c.expected)
            << int(c.view) << "/" << int(c.difference) << " " << c.a.value_or(-1) << "," << c.b.value_or(-1);
}

// The texts truncate rather than round. For example, 128·1000/255 = 501.96 gives "50.1 %", and 1
// gives "0.3 %". 300 is capped at "100.0 %". For width 86, the bar spans 2 to 82.
TEST(CompareCell, TextsAndBars) {
    EXPECT_EQ(CompareCell::percentText(255), "100 %");
    EXPECT_EQ(CompareCell::percentText(128), "50 %");
    EXPECT_EQ(CompareCell::percentText(0), "0 %");
    EXPECT_EQ(CompareCell::tenthsText(128), "50.1 %");
    EXPECT_EQ(CompareCell::tenthsText(255), "100.0 %");
    EXPECT_EQ(CompareCell::tenthsText(300), "100.0 %");
    EXPECT_EQ(CompareCell::tenthsText(1), "0.3 %");
    EXPECT_EQ(CompareCell::chartBarWidth(86, 0), 2);
    EXPECT_EQ(CompareCell::chartBarWidth(86, 255), 82);
    EXPECT_EQ(CompareCell::chartBarWidth(86, 128), 42);
}

// Bands are 240 and above for None, 220–239 for Probe, 200–219 for Microwave, 48–199 for Other,
// and 47 and below for Disabled. Each band edge is tested on both sides.
TEST(AntennaSense, DetectionByIdentification) {
    struct Case {
        int id;
        AntennaSense::Kind kind;
        const char* text;
    };
    using K = AntennaSense::Kind;
    const Case cases[] = {
        {255, K::None, "No antenna or Non-VORNE Antenna detected"},
        {240, K::None, "No antenna or Non-VORNE Antenna detected"},
        {239, K::Probe, "Low Frequency VORNE RF Probe Antenna detected"},
        {230, K::Probe, "Low Frequency VORNE RF Probe Antenna detected"},
        {220, K::Probe, "Low Frequency VORNE RF Probe Antenna detected"},
        {219, K::Microwave, "High Frequency VORNE Microwave Antenna detected"},
        {200, K::Microwave, "High Frequency VORNE Microwave Antenna detected"},
        {199, K::Other, "Non-VORNE Antenna detected"},
        {48, K::Other, "Non-VORNE Antenna detected"},
        {47, K::Disabled, "Non-VORNE Antenna detected or port is disabled"},
        {0, K::Disabled, "Non-VORNE Antenna detected or port is disabled"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AntennaSense::kindOf(static_cast<std::uint8_t>(c.id)), c.kind) << c.id;
        EXPECT_EQ(AntennaSense::textOf(static_cast<std::uint8_t>(c.id)), c.text) << c.id;
    }
}

} // namespace

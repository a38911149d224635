#include "passes/classify/BalanceScale.h"

#include <gtest/gtest.h>

using jobdb::ResultCell;

namespace {
constexpr std::uint8_t kNone = jobdb::ResultsLayout::kNoValueState;
constexpr std::uint8_t kNoAnswer = BalanceScale::kNoAnswerState;
} // namespace

TEST(BalanceScale, ReferenceIsTheSmallestValueHeld) {
    BalanceScale::Cells cells;
    EXPECT_EQ(BalanceScale::referenceOf(cells), 65535) << "no pair measured";
    cells[3] = ResultCell{0, 0, kNoAnswer};
    EXPECT_EQ(BalanceScale::referenceOf(cells), 65535) << "a pair that never answered is no value";
    cells[5] = ResultCell{180, 0, 0};
    cells[9] = ResultCell{120, 0, 0};
    cells[11] = ResultCell{90, 0, kNone};
    EXPECT_EQ(BalanceScale::referenceOf(cells), 120);
}

TEST(BalanceScale, BarLengths) {
    struct Case {
        int width;
        std::uint16_t value, reference;
        int exponent, bar;
    } cases[] = {
        {300, 100, 100, 9, 300}, // the best pair: the full width
        {300, 200, 100, 9, 0},   // twice the reference with k = 9: w / 512, nothing drawn
        {600, 200, 100, 9, 1},   // ... on a cell of 512 pixels or more, one pixel
        {300, 200, 100, 1, 150}, {300, 200, 100, 0, 150}, // k clamped to 1-9
        {300, 200, 100, 20, 0},  {300, 110, 100, 3, 224}, // 300 -> 272 -> 247 -> 224 in integer steps
        {300, 0, 0, 9, 300},                              // nothing to divide by: the full bar
        {300, 50, 0, 9, 0},                               // a reference of 0 leaves no bar
        {300, 50, 100, 9, 300}, // below the reference (a stale reference): never past the width
        {0, 100, 100, 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BalanceScale::barLength(c.width, c.value, c.reference, c.exponent), c.bar)
            << c.width << " " << c.value << " " << c.reference << " " << c.exponent;
}

TEST(BalanceScale, CellLooks) {
    using Kind = BalanceScale::Look::Kind;
    const ResultCell value{250, 0, 0};
    EXPECT_EQ(BalanceScale::lookOf(value, 0, 100, 9, 200).kind, Kind::Text);
    EXPECT_EQ(BalanceScale::lookOf(value, 0, 100, 9, 200).text, "250");
    const auto bar = BalanceScale::lookOf(ResultCell{100, 0, 0}, 2, 100, 9, 200);
    EXPECT_EQ(bar.kind, Kind::Bar);
    EXPECT_EQ(bar.barLength, 200);
    EXPECT_EQ(BalanceScale::lookOf(value, 1, 100, 9, 200).kind, Kind::Blank) << "other styles: background";
    EXPECT_EQ(BalanceScale::lookOf(ResultCell{}, 2, 100, 9, 200).kind, Kind::Blank) << "no value: blank";
    for (std::uint8_t style : {0, 2}) {
        const auto dead = BalanceScale::lookOf(ResultCell{0, 0, kNoAnswer}, style, 0, 9, 200);
        EXPECT_EQ(dead.kind, Kind::Text);
        EXPECT_TRUE(dead.noAnswer);
        EXPECT_EQ(dead.text, BalanceScale::kNoAnswerText);
    }
}

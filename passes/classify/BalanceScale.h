#pragma once
// The arithmetic of the line-balance bars, shared by the manual and the sequence classification
// screens: the balance reference (the smallest balance value of a set of pairs, 65535 without one),
// the bar of a value against it, and what a balance cell shows.
//
// A balance cell holds a value (state 0), no value ('@'), or the mark of a pair that never answered
// (the skipped state, value 0): that pair counts for no reference and draws "No answer", never a bar.

#include "jobdb/ResultCell.h"
#include "jobdb/ResultsLayout.h"

#include <array>
#include <cstdint>
#include <string>

class BalanceScale {
public:
    static constexpr std::uint16_t kNoReference = 65535;
    static constexpr std::uint8_t kNoAnswerState = jobdb::ResultsLayout::kSkippedState;
    static constexpr int kPairs = jobdb::ResultsLayout::kPairCount;
    static constexpr int kMinExponent = 1, kMaxExponent = 9;
    static constexpr const char* kNoAnswerText = "No answer";

    using Cells = std::array<jobdb::ResultCell, kPairs>;

    static bool holdsBalance(const jobdb::ResultCell& cell) {
        return cell.holdsValue() && cell.state != kNoAnswerState;
    }
    static bool isNoAnswer(const jobdb::ResultCell& cell) { return cell.state == kNoAnswerState; }
    // The smallest balance value among the cells that hold one; 65535 when none does.
    static std::uint16_t referenceOf(const Cells& cells);
    // The bar of a value on a cell `width` pixels wide: the width, then `exponent` times (clamped to 1-9)
    // length x reference / max(value, reference) in integer arithmetic, at most the width. A value and a
    // reference both 0 (nothing to divide by) give the full bar; a reference of 0 gives no bar otherwise.
    static int barLength(int width, std::uint16_t value, std::uint16_t reference, int exponent);

    // What one balance cell shows.
    struct Look {
        enum class Kind { Blank, Text, Bar } kind = Kind::Blank;
        std::string text;  // Text: the value as "%d", or the no-answer mark
        int barLength = 0; // Bar: pixels from the left (0: nothing drawn)
        bool noAnswer = false;
    };
    // Display style 0 writes the value, 2 draws the bar, any other style shows the background only.
    static Look lookOf(const jobdb::ResultCell& cell, std::uint8_t displayStyle, std::uint16_t reference,
                       int exponent, int barWidth);
};

/*
 * Finds the smallest balance value over a set of cells and scales a bar by repeated
 * reference-to-value ratios. It also picks what a cell draws from its state and the display style.
 */
#include "passes/classify/BalanceScale.h"

#include <algorithm>

std::uint16_t BalanceScale::referenceOf(const Cells& cells) {
    std::uint16_t reference = kNoReference;
    // No-answer cells and cells without a value are skipped, so they never lower the reference.
    for (const jobdb::ResultCell& c : cells)
        if (holdsBalance(c)) reference = std::min(reference, c.value);
    return reference;
}

int BalanceScale::barLength(int width, std::uint16_t value, std::uint16_t reference, int exponent) {
    if (width <= 0) return 0;
    // Dividing by the larger of the two makes each step multiply by at most 1. For example, width
    // 100, value 200, reference 100 and exponent 2 give 100, then 50, then 25.
    const std::int64_t divisor = std::max(value, reference);
    if (divisor == 0) return width;
    std::int64_t length = width;
    const int k = std::clamp(exponent, kMinExponent, kMaxExponent);
    for (int i = 0; i < k; ++i)
        length = length * reference / divisor;
    return static_cast<int>(std::min<std::int64_t>(length, width));
}

BalanceScale::Look BalanceScale::lookOf(const jobdb::ResultCell& cell, std::uint8_t displayStyle,
                                        std::uint16_t reference, int exponent, int barWidth) {
    Look look;
    if (isNoAnswer(cell)) {
        look.kind = Look::Kind::Text;
        look.text = kNoAnswerText;
        look.noAnswer = true;
        return look;
    }
    // A cell with no value and no no-answer mark stays Blank.
    if (!cell.holdsValue()) return look;
    if (displayStyle == 0) {
        look.kind = Look::Kind::Text;
        look.text = std::to_string(cell.value);
    } else if (displayStyle == 2) {
        look.kind = Look::Kind::Bar;
        look.barLength = barLength(barWidth, cell.value, reference, exponent);
    }
    return look;
}

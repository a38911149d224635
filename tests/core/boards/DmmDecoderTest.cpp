/*
 * Checks decodeDmmMeasurement on four-byte meter replies built from a table, and the mapping
 * between DmmFunction, board codes, names and rows. A reply is either refused, giving no value, or
 * accepted with a value and flags. Over range and error both set the value to 0. The table walks
 * each function's range limits, the first-generation capacitance scaling and the current scaling,
 * whose divisions truncate.
 */
#include "core/codecs/DmmDecoder.h"

#include "core/codecs/DmmCodes.h"

#include <gtest/gtest.h>

using namespace dmm;

namespace {

// One table row holds the reply's fields, the hardware and generation inputs, then the expected
// outcome. Value and flags are checked only when accepted is true.
struct DecodeCase {
    std::uint8_t function, range;
    std::uint16_t raw;
    std::uint8_t signByte;
    bool plusHW;
    std::uint8_t generation;
    bool accepted;
    std::uint16_t value;
    std::uint8_t flags;
};

// Byte 0 combines kMeasure, the function code and the range. The raw value goes out high byte
// first, and byte 3 carries the sign byte.
std::optional<DmmReading> decode(const DecodeCase& c) {
    const std::uint8_t data[4] = {static_cast<std::uint8_t>(kMeasure | c.function | c.range),
                                  static_cast<std::uint8_t>(c.raw >> 8), static_cast<std::uint8_t>(c.raw),
                                  c.signByte};
    return decodeDmmMeasurement(data, 4, c.plusHW, c.generation);
}

} // namespace

TEST(DmmDecoder, BoundariesPerFunctionAndRange) {
    // Current values truncate: 97 x 100 / 39 = 248.7 gives 248, and 975 x 10 / 39 gives 250. 25559
    // x 100 / 39 gives 65535, while 25560 gives 65538, too large for 16 bits. First-generation
    // range-4 capacitance multiplies by five: 7999 gives 39995, and 8000 gives 40000, which is
    // over range.
    const DecodeCase cases[] = {
        // VDC / VAC: ranges 0-3, 44,000 over range, 65,535 error, between refused, sign only for VDC.
        {kVDC, 3, 4800, 0x20, true, 1, true, 4800, kNegative},
        {kVDC, 3, 4800, 0xFF, true, 1, true, 4800, kNegative}, // only bit 5 of byte 3
        {kVDC, 0, 100, 0x00, true, 1, true, 100, 0},
        {kVDC, 1, 43999, 0x00, true, 1, true, 43999, 0},
        {kVDC, 1, 44000, 0x20, true, 1, true, 0, kOverRange},
        {kVDC, 1, 44001, 0x00, true, 1, false, 0, 0},
        {kVDC, 1, 65534, 0x00, true, 1, false, 0, 0},
        {kVDC, 1, 65535, 0x00, true, 1, true, 0, kError},
        {kVDC, 4, 100, 0x00, true, 1, false, 0, 0},
        {kVAC, 2, 9000, 0x20, true, 1, true, 9000, 0},
        {kVAC, 3, 44000, 0x00, true, 1, true, 0, kOverRange},
        // RES: ranges 0-5, 42,000 and above over range, 65,535 error.
        {kRES, 5, 25000, 0x20, true, 1, true, 25000, 0},
        {kRES, 0, 41999, 0x00, true, 1, true, 41999, 0},
        {kRES, 0, 42000, 0x00, true, 1, true, 0, kOverRange},
        {kRES, 2, 65534, 0x00, true, 1, true, 0, kOverRange},
        {kRES, 2, 65535, 0x00, true, 1, true, 0, kError},
        {kRES, 6, 100, 0x00, true, 1, false, 0, 0},
        // CAP: ranges 0-4; 42,000 over range, above refused on 0-3.
        {kCAP, 1, 5200, 0x00, true, 1, true, 5200, 0},
        {kCAP, 3, 42000, 0x00, true, 1, true, 0, kOverRange},
        {kCAP, 3, 42001, 0x00, true, 1, false, 0, 0},
        {kCAP, 0, 65535, 0x00, true, 1, true, 0, kError},
        {kCAP, 5, 100, 0x00, true, 1, false, 0, 0},
        // CAP range 4, later generation: 40,000 over range, above refused (but 42,000 and 65,535 as ever).
        {kCAP, 4, 39999, 0x00, true, 1, true, 39999, 0},
        {kCAP, 4, 40000, 0x00, true, 1, true, 0, kOverRange},
        {kCAP, 4, 40001, 0x00, true, 1, false, 0, 0},
        {kCAP, 4, 42000, 0x00, true, 1, true, 0, kOverRange},
        // CAP range 4, first generation: fifths, scaled in 32 bits.
        {kCAP, 4, 7999, 0x00, true, 0, true, 39995, 0},
        {kCAP, 4, 8000, 0x00, true, 0, true, 0, kOverRange},
        {kCAP, 4, 8399, 0x00, true, 0, true, 0, kOverRange},
        {kCAP, 4, 8400, 0x00, false, 0, false, 0, 0},
        {kCAP, 4, 13108, 0x00, true, 0, false, 0, 0}, // would wrap to 4 in 16 bits
        {kCAP, 4, 42000, 0x00, true, 0, true, 0, kOverRange},
        // IDC / IAC: x100/39 with PlusHW, x10/39 without; values beyond 16 bits are over range.
        {kIDC, 1, 97, 0x20, true, 1, true, 248, kNegative},
        {kIDC, 1, 975, 0x00, false, 1, true, 250, 0},
        {kIDC, 1, 25350, 0x00, true, 1, true, 65000, 0},
        {kIDC, 1, 25559, 0x00, true, 1, true, 65535, 0},
        {kIDC, 1, 25560, 0x00, true, 1, true, 0, kOverRange}, // 65,538 would wrap to 2
        {kIDC, 1, 43999, 0x00, false, 1, true, 11281, 0},
        {kIDC, 1, 44000, 0x00, true, 1, true, 0, kOverRange},
        {kIDC, 1, 44001, 0x00, true, 1, false, 0, 0},
        {kIDC, 2, 100, 0x00, true, 1, false, 0, 0},
        {kIAC, 0, 390, 0x20, true, 1, true, 1000, 0},
        {kIAC, 1, 65535, 0x00, true, 1, true, 0, kError},
    };
    for (const auto& c : cases) {
        const std::optional<DmmReading> d = decode(c);
        SCOPED_TRACE(testing::Message() << "function " << int(c.function) << " range " << int(c.range)
                                        << " raw " << c.raw << " generation " << int(c.generation));
        // ASSERT ends the test on a mismatch, so d is never dereferenced when it is empty.
        ASSERT_EQ(d.has_value(), c.accepted);
        // Refused rows stop after the has_value check, since they carry no reading.
        if (!c.accepted) continue;
        EXPECT_EQ(d->function, functionOfBoardCode(c.function));
        EXPECT_EQ(d->range, c.range);
        EXPECT_EQ(d->value, c.value);
        EXPECT_EQ(d->flags, c.flags);
    }
}

TEST(DmmDecoder, NoMeasurementAndShortReplies) {
    // Byte 0 is 0x10, without the 0x80 bit that functionByte sets. The reply is still accepted,
    // with flags 0xC0, value 0, Vdc and range 0, whatever the raw bytes and sign.
    const std::uint8_t off[4] = {0x10, 0x12, 0x34, 0x20};
    const std::optional<DmmReading> d = decodeDmmMeasurement(off, 4, true, 1);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->flags, 0xC0);
    EXPECT_EQ(d->value, 0);
    EXPECT_EQ(d->function, DmmFunction::Vdc);
    EXPECT_EQ(d->range, 0);
    // Fewer than four bytes, or a null buffer, are refused.
    EXPECT_FALSE(decodeDmmMeasurement(off, 3, true, 1).has_value());
    EXPECT_FALSE(decodeDmmMeasurement(nullptr, 4, true, 1).has_value());

    // Code 48 is none of the six functions, yet the raw 0x0102 still comes through as 258 with its
    // range, under DmmFunction::Other.
    const std::uint8_t code48[4] = {0x80 | 48 | 2, 0x01, 0x02, 0x20};
    const std::optional<DmmReading> other = decodeDmmMeasurement(code48, 4, true, 1);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->value, 258);
    EXPECT_EQ(other->range, 2);
    EXPECT_EQ(other->function, DmmFunction::Other);
}

// The one table between the screens' numbering, the board's codes and the stored rows.
TEST(DmmFunction, EachFunctionHasItsBoardCodeNameAndRow) {
    struct {
        DmmFunction function;
        std::uint8_t code;
        const char* name;
        bool current;
        int row;
    } const cases[] = {
        {DmmFunction::Vdc, 0, "VDC", false, 0},  {DmmFunction::Vac, 8, "VAC", false, 1},
        {DmmFunction::Idc, 32, "IDC", true, 0},  {DmmFunction::Iac, 40, "IAC", true, 1},
        {DmmFunction::Res, 16, "RES", false, 2}, {DmmFunction::Cap, 24, "CAP", false, 3},
    };
    // Each function must round-trip through its code and through (current, row). The row numbers 0
    // and 1 therefore repeat between the voltage and the current side.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(boardCodeOf(c.function), c.code);
        EXPECT_EQ(functionOfBoardCode(c.code), c.function);
        EXPECT_STREQ(nameOf(c.function), c.name);
        EXPECT_EQ(isCurrent(c.function), c.current);
        EXPECT_EQ(rowOf(c.function), c.row);
        EXPECT_EQ(functionAtRow(c.current, c.row), c.function);
        // functionByte puts 0x80 above the code and range; with range 3, VAC gives 0x80 | 8 | 3.
        EXPECT_EQ(functionByte(c.function, 3), 0x80 | c.code | 3);
    }
    // Codes outside the table map to Other, which is not a current.
    EXPECT_EQ(functionOfBoardCode(48), DmmFunction::Other);
    EXPECT_EQ(functionOfBoardCode(56), DmmFunction::Other);
    EXPECT_FALSE(isCurrent(DmmFunction::Other));
}

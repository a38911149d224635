/*
 * Checks the filter that decides when a DMM reading is believed. `confirm` gets each reply with
 * its relay pair and measurement number, and returns a reading only once another reply agrees with
 * it. Each table row lists the replies in order and the value expected after each one. A fresh
 * `DmmReplyConfirmation` is built per row, so state carries only between the replies of one row.
 */
#include "core/boards/analog/DmmReplyConfirmation.h"

#include "core/codecs/DmmCodes.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace dmm;
using F = DmmFunction;

namespace {

// One reply as the confirmer receives it: the reading plus the relay pair and measurement it came
// with. Rows that give only a reading get pair 4-5 and measurement 0, so replies differ in pair or
// measurement only where a row says so.
struct Seen {
    DmmReading reading;
    std::uint8_t primary = 4, secondary = 5;
    std::uint32_t measurement = 0;
};

// Puts the magnitude in the value field and the sign in the `kNegative` flag, so `volts(-4847)`
// and `volts(4847)` differ only in their flags; the range defaults to 3.
DmmReading volts(int signedValue, std::uint8_t range = 3) {
    const auto flags = static_cast<std::uint8_t>(signedValue < 0 ? kNegative : 0);
    return {static_cast<std::uint16_t>(signedValue < 0 ? -signedValue : signedValue), flags, range, F::Vdc};
}

} // namespace

// Each row: the replies in order and what each one gives (nothing: not yet believed).
TEST(DmmReplyConfirmation, AValueIsTakenOnlyWhenAnotherReplyOfTheSameMeasurementConfirmsIt) {
    // Value 0 with `kError` on range 3. In its row this error is not confirmed by the `volts(5)`
    // between the two errors, only by the second error.
    const DmmReading error{0, kError, 3, F::Vdc};
    const struct {
        const char* what;
        std::vector<Seen> replies;
        std::vector<std::optional<DmmReading>> taken;
    } cases[] = {
        {"a steady line: from the second reply on",
         {{volts(-4847)}, {volts(-4847)}, {volts(-4847)}},
         {std::nullopt, volts(-4847), volts(-4847)}},
        {"a garbled value between two good ones is never taken",
         {{volts(-4847)}, {volts(-4847)}, {volts(-4800)}, {volts(-4847)}},
         {std::nullopt, volts(-4847), std::nullopt, volts(-4847)}},
        {"a garbled sign is another value",
         {{volts(-4847)}, {volts(-4847)}, {volts(4847)}, {volts(-4847)}},
         {std::nullopt, volts(-4847), std::nullopt, volts(-4847)}},
        {"a change is taken on its second reply",
         {{volts(-4847)}, {volts(-4847)}, {volts(-100)}, {volts(-100)}},
         {std::nullopt, volts(-4847), std::nullopt, volts(-100)}},
        {"a flicker between two values: each confirmed by the reply before the last",
         {{volts(100)}, {volts(101)}, {volts(100)}, {volts(101)}},
         {std::nullopt, std::nullopt, volts(100), volts(101)}},
        {"three replies that all differ give the middle one",
         {{volts(-102)}, {volts(100)}, {volts(-1)}, {volts(103)}},
         {std::nullopt, std::nullopt, volts(-1), volts(100)}},
        {"no middle one across ranges",
         {{volts(1, 2)}, {volts(2, 3)}, {volts(3, 3)}},
         {std::nullopt, std::nullopt, std::nullopt}},
        {"no middle one across pairs",
         {{volts(1)}, {volts(2), 1, 2}, {volts(3)}, {volts(1), 1, 2}, {volts(2), 1, 2}},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"the same value on another pair is no confirmation",
         {{volts(-4847)}, {volts(-4847), 1, 2}, {volts(-4847), 1, 2}},
         {std::nullopt, std::nullopt, volts(-4847)}},
        {"an error is an error twice", {{error}, {volts(5)}, {error}}, {std::nullopt, std::nullopt, error}},
        {"no reply counts towards two measurements",
         {{volts(4800)}, {volts(4620)}, {volts(4790)}, {volts(4800), 4, 5, 1}, {volts(4800), 4, 5, 1}},
         {std::nullopt, std::nullopt, volts(4790), std::nullopt, volts(4800)}},
    };
    // Each row gets its own confirmer, so one row's replies never affect the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DmmReplyConfirmation confirmation;
        // Guards against a mistyped row, whose shorter `taken` list would otherwise be indexed
        // past its end.
        ASSERT_EQ(c.replies.size(), c.taken.size());
        for (std::size_t i = 0; i < c.replies.size(); ++i) {
            const Seen& r = c.replies[i];
            const std::optional<DmmReading> got = confirmation.confirm(r.reading, r.primary, r.secondary, r.measurement);
            EXPECT_EQ(got, c.taken[i]) << "reply " << i;
        }
    }
}

/*
 * Believes a DMM reading either by repeat or by a median. A reply is taken when it equals one of
 * the two replies remembered before it. When three replies of one measurement all differ, the
 * middle of the three is taken instead. The two-reply window shifts on every call, and it is
 * emptied when the measurement number changes or clear is called.
 */
#include "core/boards/analog/DmmReplyConfirmation.h"

#include "core/codecs/DmmCodes.h"

#include <algorithm>

std::optional<DmmReading> DmmReplyConfirmation::confirm(const DmmReading& reading, std::uint8_t primary,
                                                        std::uint8_t secondary, std::uint32_t measurement) {
    // A new measurement number empties the window, so a reply from an earlier loop can never
    // confirm or sit in the median of this one.
    if (measurement != measurement_) {
        before_ = {};
        measurement_ = measurement;
    }
    const Reply now{reading, primary, secondary};
    std::optional<DmmReading> taken;
    // Equality covers the whole Reply (reading and pair), so a repeat means the very same value
    // with the same function, range, flags and relays.
    if (before_[0] == now || before_[1] == now) {
        taken = reading;
    } else if (before_[0] && before_[1] && sameMeasurement(*before_[0], now) &&
               sameMeasurement(*before_[1], now) && before_[0] != before_[1]) {
        // Reached only when the three replies differ but share function, range, non-sign flags and
        // pair. They are sorted by signed value and the middle one is taken; for example 5, -3 and
        // 8 sort to -3, 5, 8 and give 5.
        std::array<Reply, 3> three{*before_[1], *before_[0], now};
        std::sort(three.begin(), three.end(), [](const Reply& a, const Reply& b) {
            return signedValue(a.reading) < signedValue(b.reading);
        });
        taken = three[1].reading;
    }
    // The window shifts even when nothing is taken, so each reply can help decide at most the next
    // two calls.
    before_[1] = before_[0];
    before_[0] = now;
    return taken;
}

void DmmReplyConfirmation::clear() {
    before_ = {};
}

bool DmmReplyConfirmation::sameMeasurement(const Reply& a, const Reply& b) {
    // Every flag bit but the sign is compared, so a reply whose only change is a flipped sign
    // still counts as the same measurement.
    const auto other = static_cast<std::uint8_t>(~dmm::kNegative);
    return a.reading.function == b.reading.function && a.reading.range == b.reading.range &&
           (a.reading.flags & other) == (b.reading.flags & other) && a.primary == b.primary &&
           a.secondary == b.secondary;
}

std::int32_t DmmReplyConfirmation::signedValue(const DmmReading& r) {
    return (r.flags & dmm::kNegative) ? -static_cast<std::int32_t>(r.value) : r.value;
}

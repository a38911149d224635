#pragma once
// Whether a DMM reply's value is believed. The link's one-byte sum lets a reply through now and then with
// two bytes changed (a value byte and the sum, or both value bytes), and nothing else in the reply can
// tell: the function, range and pair are echoes of the request and intact. So a value is believed when one
// of the two replies before it of the same measurement (function, range, pair) carried the same reading:
// on a steady line that is the reply before, and the reading rate stays that of the intact replies. A
// reading that moves with every reply (a drifting or noisy line) would never repeat; three replies in a
// row of one measurement that all differ give the middle one of the three, which lies between two
// readings the board gave. Each measurement (a measurement loop's, numbered by the DMM) starts from its
// own replies: a reply that helped decide one measurement's reading, garbled or not, never decides
// another's.
//
// Used on the link's reader thread only (the DMM's parse).

#include "core/codecs/DmmReading.h"

#include <array>
#include <cstdint>
#include <optional>

class DmmReplyConfirmation {
public:
    // One reply that passed every other check: the reading it carries and the pair it reports, during the
    // measurement numbered so. The reading to take now, if any.
    std::optional<DmmReading> confirm(const DmmReading& reading, std::uint8_t primary, std::uint8_t secondary,
                                      std::uint32_t measurement = 0);
    // Forgets the replies seen (a new session on the link).
    void clear();

private:
    struct Reply {
        DmmReading reading;
        std::uint8_t primary = 0;
        std::uint8_t secondary = 0;
        bool operator==(const Reply&) const = default;
    };
    static bool sameMeasurement(const Reply& a, const Reply& b);
    static std::int32_t signedValue(const DmmReading& r);

    std::array<std::optional<Reply>, 2> before_; // newest first
    std::uint32_t measurement_ = 0;              // theirs
};

#pragma once
// NLJD results of the Open Circuit stage: per pair the power byte and the 2nd- and 3rd-harmonic
// values (65535 = none). The power byte alone does not make a pair hold a value.

#include "jobdb/ResultBlock.h"

#include <array>

namespace jobdb {

class NljdResultBlock : public ResultBlock {
public:
    using ResultBlock::ResultBlock;

    // Out of range: 0, and the outputs hold power 0 and 65535 / 65535.
    int get(int pair, std::uint8_t* power, std::uint16_t* second, std::uint16_t* third) const;
    int set(int pair, std::uint8_t power, std::uint16_t second, std::uint16_t third, int notify);
    void copyTo(NljdResultBlock& other) const;

    // Harmonic values back to 65535; the power bytes stay.
    void copyDataLocked(ResultBlock& other) const override;
    void resetDataLocked() override;
    bool holdsNoValueLocked() const override;

private:
    struct Entry {
        std::uint8_t power = 0;
        std::uint16_t second = ResultsLayout::kNoLevel;
        std::uint16_t third = ResultsLayout::kNoLevel;
        bool holdsValue() const {
            return second != ResultsLayout::kNoLevel || third != ResultsLayout::kNoLevel;
        }
        bool operator==(const Entry&) const = default;
    };
    std::array<Entry, ResultsLayout::kPairCount> entries_{};
};

} // namespace jobdb

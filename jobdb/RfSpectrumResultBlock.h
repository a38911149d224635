#pragma once
// RF spectrum results of one stage: per pair a flag byte (255 = no data) and an 8,498-byte spectrum
// record, one byte per 10 kHz from 30 kHz. The records live on the heap: a sequence holds about
// 1.2 MB of them.

#include "jobdb/ResultBlock.h"

#include <array>
#include <memory>

namespace jobdb {

class RfSpectrumResultBlock : public ResultBlock {
public:
    using Record = std::array<std::uint8_t, ResultsLayout::kSpectrumBytes>;

    RfSpectrumResultBlock(int stage, SequenceResults* owner);

    // Copies the pair's flag and, when record is given, its 8,498 bytes out (a pair of flag 255 still
    // hands back the bytes it keeps). Out of range: 0, the flag output 255 and the record untouched.
    int get(int pair, std::uint8_t* flag, Record* record) const;
    // Stores the flag; copies a given record in (a null record keeps the stored bytes). Always 1 for a
    // pair in range: a record write always counts as a change.
    int set(int pair, std::uint8_t flag, const std::uint8_t* record, int notify);
    void copyTo(RfSpectrumResultBlock& other) const;

    // Flags to 255 and every record to zero bytes.
    void copyDataLocked(ResultBlock& other) const override;
    void resetDataLocked() override;
    bool holdsNoValueLocked() const override;

private:
    struct Slots {
        std::array<std::uint8_t, ResultsLayout::kPairCount> flags;
        std::array<Record, ResultsLayout::kPairCount> records;
    };
    std::unique_ptr<Slots> slots_;
};

} // namespace jobdb

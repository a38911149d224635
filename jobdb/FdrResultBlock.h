#pragma once
// FDR results of the Disconnected, Open Circuit and End of Line stages: per pair a flag byte
// (255 = no data; 1 one trace, 3 two traces) and an 8,192-byte record of two 4,096-byte traces
// (512 little-endian doubles each). The records live on the heap.

#include "jobdb/ResultBlock.h"

#include <array>
#include <memory>

namespace jobdb {

class FdrResultBlock : public ResultBlock {
public:
    using Record = std::array<std::uint8_t, ResultsLayout::kFdrRecordBytes>;

    FdrResultBlock(int stage, SequenceResults* owner);

    // Copies the pair's flag and, when record is given, its 8,192 bytes out. Out of range: 0, the flag
    // output 255 and the record untouched.
    int get(int pair, std::uint8_t* flag, Record* record) const;
    // Stores the flag; a given first trace goes into the first 4,096 bytes, a given second trace into
    // the second. Always 1 for a pair in range.
    int set(int pair, std::uint8_t flag, const std::uint8_t* first, const std::uint8_t* second, int notify);
    void copyTo(FdrResultBlock& other) const;

    // Flags to 255; the traces stay as they are (a flag of 255 says they mean nothing).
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

#pragma once
// FDR results of the Disconnected, Open Circuit and End of Line stages: per pair a flag byte
// (255 = no data; 1 one trace, 3 two traces) and an 8,192-byte record of two 4,096-byte traces
// (512 little-endian doubles each). A reset sets the flags to 255 and leaves the traces as they are
// (a flag of 255 says they mean nothing).

#include "jobdb/FlagRecordBlock.h"

namespace jobdb {

class FdrResultBlock : public FlagRecordBlock<ResultsLayout::kFdrRecordBytes, false> {
public:
    using FlagRecordBlock::FlagRecordBlock;

    // Stores the flag; a given first trace goes into the first 4,096 bytes, a given second trace into
    // the second. Always 1 for a pair in range.
    int set(int pair, std::uint8_t flag, const std::uint8_t* first, const std::uint8_t* second, int notify);
    void copyTo(FdrResultBlock& other) const { copyCellsTo(other); }
};

} // namespace jobdb

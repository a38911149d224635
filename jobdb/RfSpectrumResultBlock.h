#pragma once
// RF spectrum results of one stage: per pair a flag byte (255 = no data) and an 8,498-byte spectrum
// record, one byte per 10 kHz from 30 kHz. A reset sets the flags to 255 and every record to zero
// bytes.

#include "jobdb/FlagRecordBlock.h"

namespace jobdb {

class RfSpectrumResultBlock : public FlagRecordBlock<ResultsLayout::kSpectrumBytes, true> {
public:
    using FlagRecordBlock::FlagRecordBlock;

    // Stores the flag; copies a given record in (a null record keeps the stored bytes). Always 1 for a
    // pair in range: a record write always counts as a change.
    int set(int pair, std::uint8_t flag, const std::uint8_t* record, int notify);
    void copyTo(RfSpectrumResultBlock& other) const { copyCellsTo(other); }
};

} // namespace jobdb

/*
 * Sets one pair's RF spectrum flag and record through setRecord; a null record copies nothing, so
 * the stored bytes remain.
 */
#include "jobdb/RfSpectrumResultBlock.h"

namespace jobdb {

int RfSpectrumResultBlock::set(int pair, std::uint8_t flag, const std::uint8_t* record, int notify) {
    return setRecord(pair, flag, notify, [&](std::uint8_t* stored) {
        if (record) std::memcpy(stored, record, ResultsLayout::kSpectrumBytes);
    });
}

} // namespace jobdb

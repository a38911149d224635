/*
 * Fills one pair's FDR record through setRecord, copying each given trace into its half and
 * leaving a half whose pointer is null untouched.
 */
#include "jobdb/FdrResultBlock.h"

namespace jobdb {

int FdrResultBlock::set(int pair, std::uint8_t flag, const std::uint8_t* first, const std::uint8_t* second,
                        int notify) {
    return setRecord(pair, flag, notify, [&](std::uint8_t* record) {
        if (first) std::memcpy(record, first, ResultsLayout::kFdrTraceBytes);
        if (second)
            std::memcpy(record + ResultsLayout::kFdrTraceBytes, second, ResultsLayout::kFdrTraceBytes);
    });
}

} // namespace jobdb

#pragma once
// The blocks of the record families (RF spectrum, FDR): per pair a flag byte (255 = no data) and a
// record of a fixed size. A pair holds a value when its flag is not 255; the record bytes of such a
// pair mean nothing and are zeroed on a reset only where the family asks for it.

#include "jobdb/CellBlock.h"

#include <array>
#include <cstring>

namespace jobdb {

struct RecordFlag {
    std::uint8_t value = ResultsLayout::kNoRecord;
    bool holdsValue() const { return value != ResultsLayout::kNoRecord; }
};

template <std::size_t Bytes, bool ZeroOnReset> struct RecordSlot {
    std::array<std::uint8_t, Bytes> bytes{};
    bool holdsValue() const { return false; } // the flag says
    void reset() {
        if constexpr (ZeroOnReset) bytes.fill(0);
    }
};

template <std::size_t Bytes, bool ZeroOnReset>
class FlagRecordBlock
    : public CellBlock<std::array<RecordFlag, ResultsLayout::kPairCount>,
                       std::array<RecordSlot<Bytes, ZeroOnReset>, ResultsLayout::kPairCount>> {
    using Base = CellBlock<std::array<RecordFlag, ResultsLayout::kPairCount>,
                           std::array<RecordSlot<Bytes, ZeroOnReset>, ResultsLayout::kPairCount>>;

public:
    using Record = std::array<std::uint8_t, Bytes>;

    using Base::Base;

    // Copies the pair's flag and, when record is given, its bytes out (a pair of flag 255 still hands
    // back the bytes it keeps). Out of range: 0, the flag output 255 and the record untouched.
    int get(int pair, std::uint8_t* flag, Record* record) const {
        return getBytes(pair, flag, record ? record->data() : nullptr);
    }
    // The same into Bytes bytes at out.
    int getBytes(int pair, std::uint8_t* flag, std::uint8_t* out) const {
        return this->withLockRead([&] {
            if (!ResultsLayout::validPair(pair)) {
                if (flag) *flag = ResultsLayout::kNoRecord;
                return 0;
            }
            if (flag) *flag = this->template cells<0>()[pair].value;
            if (out) std::memcpy(out, this->template cells<1>()[pair].bytes.data(), Bytes);
            return 1;
        });
    }

protected:
    // Stores the flag and lets copyIn(bytes) write into the pair's record, under the lock. Always 1 for
    // a pair in range: a record write always counts as a change.
    template <typename F> int setRecord(int pair, std::uint8_t flag, int notify, F&& copyIn) {
        if (!ResultsLayout::validPair(pair)) return 0;
        return this->withLock([&](PendingNotifications& p) {
            std::uint8_t& stored = this->template cells<0>()[pair].value;
            const bool flagChanged = stored != flag;
            stored = flag;
            copyIn(this->template cells<1>()[pair].bytes.data());
            return this->finishRecordSet(flagChanged, flag != ResultsLayout::kNoRecord, notify, p);
        });
    }
};

} // namespace jobdb

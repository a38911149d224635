/*
 * Keeps a fixed number of observable bytes, filled from the analog board's replies to a set of
 * codes. query sends the query command and waits in BoardRequest::run until parse has stored a
 * reply and signalled the waiters.
 */
#include "core/boards/analog/AnalogByteBlock.h"

#include "core/comm/AnalogPbxComm.h"

#include <algorithm>

AnalogByteBlock::AnalogByteBlock(FramedComm& link, std::initializer_list<std::uint8_t> codes,
                                 std::uint8_t query, std::size_t size, std::size_t minLength)
    : BoardFeature(link, AnalogPbxComm::kAnalogBoard), codes_(codes), query_(query), minLength_(minLength) {
    for (std::size_t i = 0; i < size; ++i)
        bytes_.push_back(std::make_unique<ObservableByte>());
    listen(codes);
}

AnalogByteBlock::~AnalogByteBlock() {
    stopListening();
}

int AnalogByteBlock::set(std::size_t index, std::uint8_t value, int notifyObservers) {
    // An index past the end of the block returns 0.
    if (index >= bytes_.size()) return 0;
    return bytes_[index]->set(value, notifyObservers);
}

int AnalogByteBlock::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest q = makeRequest(query_);
    return q.run(*this, tries, cancel, kTimeoutMs);
}

int AnalogByteBlock::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if (std::find(codes_.begin(), codes_.end(), code) == codes_.end() || length < minLength_ ||
        data == nullptr)
        return 0;
    bool changed = false;
    // A reply longer than the block fills only the block's bytes. A shorter one, of at least
    // minLength, leaves the remaining bytes as they were.
    const std::size_t n = std::min<std::size_t>(length, bytes_.size());
    for (std::size_t i = 0; i < n; ++i)
        changed = bytes_[i]->set(data[i], 1) != 0 || changed;
    if (changed) notify(0);
    signalWaiters(0);
    return 1;
}

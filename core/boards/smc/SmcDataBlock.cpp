/*
 * Sends the data-block query and keeps the last reply's bytes and length under a mutex. Observers
 * are notified, and copyData reads the block later.
 */
#include "core/boards/smc/SmcDataBlock.h"

#include "core/comm/SmcComm.h"

#include <algorithm>

SmcDataBlock::SmcDataBlock(FramedComm& link) : BoardFeature(link, 0) {
    listen({kQueryCommand});
}

SmcDataBlock::~SmcDataBlock() {
    stopListening();
}

int SmcDataBlock::request(std::uint32_t count, plat::Event* cancel) {
    BoardRequest request = makeRequest(kQueryCommand);
    return request.run(*this, count, cancel, kTimeoutMs);
}

void SmcDataBlock::copyData(std::uint16_t* length, std::uint8_t* buffer) const {
    if (!length) return;
    // A null buffer with a nonzero length returns without touching the length.
    if (!buffer && *length != 0) return;
    std::lock_guard lock(mutex_);
    *length = length_;
    // The buffer must hold length_ bytes, up to 256.
    if (buffer) std::copy_n(data_.begin(), length_, buffer);
}

int SmcDataBlock::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    // Replies of 0 or more than 256 bytes are ignored. No waiters are signalled here.
    if (code != kQueryCommand || length < 1 || length > kMaxLength || !data) return 0;
    {
        std::lock_guard lock(mutex_);
        std::copy_n(data, length, data_.begin());
        length_ = length;
    }
    notify(0);
    return 1;
}

#include "core/boards/smc/SmcDataBlock.h"

#include "core/comm/SmcComm.h"
#include "core/feature/BoardRequest.h"

#include <algorithm>

SmcDataBlock::SmcDataBlock(FramedComm& link) : link_(link) {
    registration_.emplace(link_, 0, *this, std::initializer_list<std::uint8_t>{kQueryCommand});
}

int SmcDataBlock::request(std::uint32_t count, plat::Event* cancel) {
    BoardRequest request(link_, 0, kQueryCommand);
    return request.run(*this, count, cancel, kTimeoutMs);
}

void SmcDataBlock::copyData(std::uint16_t* length, std::uint8_t* buffer) const {
    if (!length) return;
    if (!buffer && *length != 0) return;
    std::lock_guard lock(mutex_);
    *length = length_;
    if (buffer) std::copy_n(data_.begin(), length_, buffer);
}

int SmcDataBlock::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if (code != kQueryCommand || length < 1 || length > kMaxLength || !data) return 0;
    {
        std::lock_guard lock(mutex_);
        std::copy_n(data, length, data_.begin());
        length_ = length;
    }
    notify(0);
    return 1;
}

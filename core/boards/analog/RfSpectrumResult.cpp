/*
 * Takes the RF receiver's frequency and block replies. Depending on the single-frequency flag of
 * the last reported set-up, it stores them in one block of levels or in a caller-supplied sweep
 * buffer. During a sweep started by startSweep, each taken block sets bits in mask_, and the
 * buffer is released once every expected bit is set. Replies count only after RfSpectrumConfig
 * reports its newest set-up echoed, and observers are notified outside mutex_.
 */
#include "core/boards/analog/RfSpectrumResult.h"

#include "core/boards/analog/RfSpectrumConfig.h"
#include "core/codecs/BigEndian.h"
#include "core/comm/FramedComm.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

#include <algorithm>
#include <cstring>

RfSpectrumResult::RfSpectrumResult(FramedComm& link, RfSpectrumConfig& config, int board)
    : BoardFeature(link, board), config_(config) {
    listen({kFrequencyCommand, kBlockCommand});
}

RfSpectrumResult::~RfSpectrumResult() {
    stopListening();
}

int RfSpectrumResult::requestFrequency(std::uint32_t freq, std::uint32_t tries, plat::Event* cancel) {
    std::vector<std::uint8_t> data;
    bigEndian::putU32(data, freq);
    BoardRequest request = makeRequest(kFrequencyCommand, std::move(data),
                                       [this, freq] { return lastSingleFrequency() == freq; });
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int RfSpectrumResult::requestBlock(std::uint32_t freq, std::uint32_t tries, plat::Event* cancel) {
    std::vector<std::uint8_t> data;
    bigEndian::putU32(data, freq);
    BoardRequest request = makeRequest(kBlockCommand, std::move(data));
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int RfSpectrumResult::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kFrequencyCommand && code != kBlockCommand) || !data) return 0;
    plat::debugf("", "RF SPECTRUM RESULTS\r\n");
    // A one-byte reply carries no levels but still releases waiters.
    if (length == 1) {
        signalWaiters(0);
        return 1;
    }
    if (length < 7) return 0;
    const std::uint32_t freq = bigEndian::u32(data);
    plat::debugf("", "rf spectrum results freq = %d\r\n", static_cast<int>(freq));
    if (freq < RfSpectrumConfig::kMinKHz || freq > RfSpectrumConfig::kMaxKHz) return 0;
    const RfSpectrumConfig::Setup setup = config_.get();
    // Byte 4 is the step and byte 5 the divisor, and both must match the set-up. Rejecting a zero
    // divisor keeps takeSweepBlock's division by setup.divisor defined.
    if (data[4] != setup.step || data[5] == 0 || data[5] != setup.divisor) return 0;
    // A block that was asked for under an earlier set-up (maybe another pair) is not this sweep's.
    if (!config_.setupEchoed()) return 0;
    // Levels start at byte 6: a 1,030-byte reply holds 1,024.
    const std::size_t n = length - 6u;
    const int taken = (setup.flags & RfSpectrumConfig::kSingleFrequency) ? takeSingle(freq, data + 6, n)
                                                                         : takeSweepBlock(freq, data + 6, n);
    if (!taken) return 0;
    signalWaiters(0);
    return 1;
}

int RfSpectrumResult::takeSingle(std::uint32_t freq, const std::uint8_t* values, std::size_t n) {
    const RfSpectrumConfig::Setup setup = config_.get();
    if (n == 3 && freq >= setup.low && freq <= setup.high) {
        {
            std::lock_guard lock(mutex_);
            // Until a whole block has been taken, or after reset, single readings are accepted but
            // not stored; only the first of the three values is ever kept.
            if (last_.count == 0) return 1;
            // low and high come from the board's echo: a span wider than the block must not write past it.
            const std::uint32_t index = freq - setup.low;
            if (index >= kBlockSize) return 0;
            block_[index] = values[0];
            single_ = freq;
            last_.first = last_.last = freq;
            last_.tick = plat::tickCount();
        }
        notify(0);
        return 1;
    }
    if (n == setup.points && n <= kBlockSize) {
        {
            std::lock_guard lock(mutex_);
            std::memcpy(block_.data(), values, n);
            // A 1,024-point block at 40,000 records 40,000 to 41,023 as its span.
            last_ = Block{freq, static_cast<std::uint32_t>(freq + n - 1), static_cast<std::uint16_t>(n),
                          plat::tickCount()};
        }
        notify(0);
        return 1;
    }
    return 0;
}

int RfSpectrumResult::takeSweepBlock(std::uint32_t freq, const std::uint8_t* values, std::size_t n) {
    const RfSpectrumConfig::Setup setup = config_.get();
    if (setup.step != kSweepStepKHz || setup.divisor != 1 || freq % kSweepStepKHz != 0) return 0;
    // end is the frequency of the last value; the block must end at or below 85,000 kHz and hold
    // no more than the set-up's points.
    const std::uint64_t end = freq + (n - 1) * setup.step / setup.divisor;
    if (end > RfSpectrumConfig::kMaxKHz || n > setup.points) return 0;
    const std::size_t index = (freq - RfSpectrumConfig::kMinKHz) / kSweepStepKHz;
    // The buffer's last entry is 85,000 kHz: a block that ends there fills it exactly.
    if (index + n > kSweepEntries) {
        plat::debugf("", "invalid buffer: initial = %d, values = %d\r\n", static_cast<int>(index),
                     static_cast<int>(n));
        return 0;
    }
    {
        std::lock_guard lock(mutex_);
        last_ = Block{freq, static_cast<std::uint32_t>(freq + (n - 1) * kSweepStepKHz),
                      static_cast<std::uint16_t>(n), plat::tickCount()};
        // The values are copied only when the buffer is long enough; last_ and the mask are
        // updated either way.
        if (sweep_.size() >= index + n) std::memcpy(sweep_.data() + index, values, n);
        // A block counts toward the mask only when it lies inside the started sweep and uses its
        // step and point count.
        if (sweepStep_ == kSweepStepKHz && sweepStart_ <= freq && sweepStop_ >= end && sweepPoints_ != 0 &&
            sweepPoints_ == setup.points) {
            mask_ |=
                expectedMask(sweepStart_, freq, static_cast<std::uint32_t>(end), sweepPoints_, sweepStep_);
            const std::uint32_t all =
                expectedMask(sweepStart_, sweepStart_, sweepStop_, sweepPoints_, sweepStep_);
            // Once every expected block has come, the sweep buffer is released, and hasSweepBuffer
            // turning false marks the sweep complete.
            if (all != 0 && (mask_ & all) == all) sweep_ = {};
        }
    }
    notify(0);
    return 1;
}

void RfSpectrumResult::setSweepBuffer(std::span<std::uint8_t> buffer) {
    std::lock_guard lock(mutex_);
    // The span does not own the memory, so the memory must stay valid until endSweep or until the
    // sweep completes.
    sweep_ = buffer;
}

bool RfSpectrumResult::hasSweepBuffer() const {
    std::lock_guard lock(mutex_);
    return !sweep_.empty();
}

void RfSpectrumResult::endSweep() {
    std::lock_guard lock(mutex_);
    sweep_ = {};
}

void RfSpectrumResult::copySweep(std::span<const std::uint8_t> from, std::span<std::uint8_t> to) const {
    std::lock_guard lock(mutex_);
    // Copying under the lock keeps the copy from interleaving with a block being written.
    std::memcpy(to.data(), from.data(), std::min(from.size(), to.size()));
}

std::array<std::uint8_t, RfSpectrumResult::kBlockSize> RfSpectrumResult::buffer() const {
    std::lock_guard lock(mutex_);
    return block_;
}

void RfSpectrumResult::clearBuffer() {
    std::lock_guard lock(mutex_);
    block_.fill(0);
}

RfSpectrumResult::Block RfSpectrumResult::getLastBlock() const {
    std::lock_guard lock(mutex_);
    return last_;
}

std::uint32_t RfSpectrumResult::lastSingleFrequency() const {
    std::lock_guard lock(mutex_);
    return single_;
}

void RfSpectrumResult::reset() {
    std::lock_guard lock(mutex_);
    // Zeroing last_.count makes takeSingle ignore single readings until the next whole block
    // arrives.
    last_ = Block{};
    mask_ = 0;
}

std::uint32_t RfSpectrumResult::receivedMask() const {
    std::lock_guard lock(mutex_);
    return mask_;
}

std::uint32_t RfSpectrumResult::startSweep(std::uint32_t start, std::uint32_t stop, std::uint16_t points,
                                           std::uint8_t step, std::uint8_t divisor) {
    std::lock_guard lock(mutex_);
    sweepStart_ = start;
    sweepStop_ = stop;
    sweepPoints_ = points;
    sweepStep_ = step;
    sweepDivisor_ = divisor;
    mask_ = 0;
    return expectedMask(start, start, stop, points, step);
}

std::uint32_t RfSpectrumResult::expectedMask(std::uint32_t start, std::uint32_t from, std::uint32_t to,
                                             std::uint16_t points, std::uint8_t step) {
    if (points == 0 || step == 0) return 0;
    // For example, start 30, step 10 and points 1,024 put 85,000 in block (84,970 / 10) / 1,024 =
    // 8, so a full sweep expects bits 0 to 8, which is 0x1FF.
    const auto block = [&](std::uint32_t x) { return ((x - start) / step) / points; };
    const std::uint32_t first = block(from), last = block(to);
    // More than 32 blocks cannot fit the mask, so the result is 0.
    if (last >= 32 || first > last) return 0;
    std::uint32_t mask = 0;
    for (std::uint32_t i = first; i <= last; ++i)
        mask |= 1u << i;
    return mask;
}

std::uint32_t RfSpectrumResult::firstMissingBlock() const {
    std::lock_guard lock(mutex_);
    if (sweepPoints_ == 0 || sweepStep_ == 0) return 0;
    const std::uint32_t last =
        std::min<std::uint32_t>(((sweepStop_ - sweepStart_) / sweepStep_) / sweepPoints_, 31);
    for (std::uint32_t i = 0; i <= last; ++i)
        if (!(mask_ & (1u << i))) return sweepStart_ + sweepStep_ * sweepPoints_ * i;
    return 0;
}

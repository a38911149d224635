/*
 * Mirrors a region of a board's memory in image_. readBlock and writeBlock send a request whose
 * data starts with a two-byte address, the offset plus addressBias, high byte first. parse reads a
 * reply of either code as that address followed by the block's bytes, copies them into the image
 * and records them as the last block. A request is done when the last block equals the one it
 * asked for, so the record is cleared before each send. image_ and the last block are shared with
 * the reader thread under mutex_.
 */
#include "core/feature/BlockMemory.h"

#include "platform/base/DebugOutput.h"

#include <algorithm>

BlockMemory::BlockMemory(FramedComm& link, const Layout& layout)
    : BoardFeature(link, layout.board), layout_(layout), image_(layout.imageSize, 0) {}

BlockMemory::~BlockMemory() {
    stopListening();
}

void BlockMemory::registerReplies() {
    listen({layout_.writeCode, layout_.readCode});
}

// The count travels in countBytes bytes: one byte cannot say 256, which would go out as 0.
std::size_t BlockMemory::maxReadCount() const {
    // For example, a one-byte count with a 4096-byte image allows 255, and a two-byte count allows
    // 4096.
    const std::size_t wire = layout_.countBytes >= 2 ? 0xFFFFu : 0xFFu;
    return std::min(wire, layout_.imageSize);
}

bool BlockMemory::fits(std::uint32_t offset, std::uint32_t count) const {
    // Written as a subtraction so that offset plus count cannot overflow. With a 256-byte image,
    // offset 250 allows a count of at most 6.
    return count > 0 && offset <= layout_.imageSize && count <= layout_.imageSize - offset;
}

bool BlockMemory::lastIs(std::uint32_t offset, std::uint32_t count) const {
    std::lock_guard lock(mutex_);
    return lastOffset_ == offset && lastCount_ == count;
}

int BlockMemory::readBlock(std::uint32_t offset, std::uint32_t count, std::uint32_t retries,
                           plat::Event* cancel) {
    if (!fits(offset, count) || count > maxReadCount()) return 0;
    {
        std::lock_guard lock(mutex_);
        // Requests always have a nonzero count, so a cleared record never matches one. A reply
        // left over from an earlier block therefore cannot end this wait.
        lastOffset_ = lastCount_ = 0;
    }
    const std::uint32_t address = offset + layout_.addressBias;
    // Only the low 16 bits of the address go out. Bias 0x1000 with offset 0x20 sends the bytes 10
    // 20.
    std::vector<std::uint8_t> data{static_cast<std::uint8_t>(address >> 8),
                                   static_cast<std::uint8_t>(address)};
    if (layout_.countBytes >= 2) data.push_back(static_cast<std::uint8_t>(count >> 8));
    data.push_back(static_cast<std::uint8_t>(count));
    BoardRequest request = makeRequest(layout_.readCode, std::move(data),
                                       [this, offset, count] { return lastIs(offset, count); });
    return request.run(*this, retries, cancel, kTimeoutMs);
}

int BlockMemory::writeBlock(std::uint32_t offset, std::uint32_t count, const std::uint8_t* bytes,
                            std::uint32_t retries, plat::Event* cancel) {
    if (!bytes || !fits(offset, count)) return 0;
    {
        std::lock_guard lock(mutex_);
        lastOffset_ = lastCount_ = 0;
    }
    const std::uint32_t address = offset + layout_.addressBias;
    std::vector<std::uint8_t> data{static_cast<std::uint8_t>(address >> 8),
                                   static_cast<std::uint8_t>(address)};
    data.insert(data.end(), bytes, bytes + count);
    BoardRequest request = makeRequest(layout_.writeCode, std::move(data),
                                       [this, offset, count] { return lastIs(offset, count); });
    return request.run(*this, retries, cancel, kTimeoutMs);
}

bool BlockMemory::copy(std::uint32_t offset, std::uint32_t count, std::uint8_t* buffer) const {
    if (!buffer || !fits(offset, count)) return false;
    std::lock_guard lock(mutex_);
    std::copy_n(image_.begin() + offset, count, buffer);
    return true;
}

void BlockMemory::lastBlock(std::uint32_t* offset, std::uint32_t* count) const {
    std::lock_guard lock(mutex_);
    if (offset) *offset = lastOffset_;
    if (count) *count = lastCount_;
}

std::uint32_t BlockMemory::serialFromImage() const {
    std::lock_guard lock(mutex_);
    if (image_.size() < kSerialOffset + 4) return 0;
    const std::uint8_t* p = image_.data() + kSerialOffset;
    // Big-endian: the bytes 00 01 E2 40 give 123456.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void BlockMemory::setSerialNumber(std::uint32_t number) {
    serial_.store(number);
    plat::debugRaw("XXXXXXXXXXXXXXXXXXXXXXXX SNUM: %d\r\n", static_cast<int>(number));
}

int BlockMemory::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    // A reply needs its two address bytes and at least one data byte.
    if ((code != layout_.writeCode && code != layout_.readCode) || length < 3 || !data) return 0;
    const std::uint32_t address = std::uint32_t{data[0]} << 8 | data[1];
    // The data after the address is the block, so a length of 10 stores 8 bytes.
    const std::uint32_t count = length - 2u;
    bool stored = false;
    if (address >= layout_.addressBias && fits(address - layout_.addressBias, count)) {
        const std::uint32_t offset = address - layout_.addressBias;
        std::lock_guard lock(mutex_);
        std::copy_n(data + 2, count, image_.begin() + offset);
        lastOffset_ = offset;
        lastCount_ = count;
        stored = true;
    }
    // Observers are told outside the lock, and only when the image changed.
    if (stored) notify(0);
    // A refused block still releases the waiting request, which then finds its block missing.
    signalWaiters(0);
    return 1;
}

/*
 * Reads one calibration block from the analog board with command 71 and keeps the last reply's
 * index, length and bytes under one mutex. read sends the index and waits until parse has stored a
 * reply with that index, and get copies the reply out. blockReader chains these into the
 * calibration store's per-block callback, first clearing the stored index so only a fresh reply
 * can satisfy it.
 */
#include "core/boards/analog/AnalogFDRBlockRead.h"

#include "core/comm/AnalogPbxComm.h"

#include <algorithm>

AnalogFDRBlockRead::AnalogFDRBlockRead(FramedComm& link) : BoardFeature(link, AnalogPbxComm::kAnalogBoard) {
    listen({kRead});
}

AnalogFDRBlockRead::~AnalogFDRBlockRead() {
    stopListening();
}

int AnalogFDRBlockRead::read(std::uint8_t index, std::uint32_t tries, plat::Event* cancel) {
    BoardRequest r = makeRequest(kRead, {index}, [this, index] {
        std::lock_guard lock(mutex_);
        return index_ == index;
    });
    return r.run(*this, tries, cancel, kTimeoutMs);
}

std::size_t AnalogFDRBlockRead::get(std::uint8_t& index, std::array<std::uint8_t, kBlockSize>& data) const {
    std::lock_guard lock(mutex_);
    index = index_;
    data = data_;
    return length_;
}

int AnalogFDRBlockRead::set(std::uint8_t index, std::size_t length, const std::uint8_t* data,
                            int notifyObservers) {
    if (length > kBlockSize) return 0;
    bool changed;
    {
        std::lock_guard lock(mutex_);
        // A change of index or length alone counts as a change, even without data.
        changed = index_ != index || length_ != length;
        index_ = index;
        length_ = length;
        // With null data or length 0 only index and length are replaced; the old bytes stay, and
        // so do any bytes past a shorter new length.
        if (data != nullptr && length > 0) {
            changed = changed || !std::equal(data, data + length, data_.begin());
            std::copy_n(data, length, data_.begin());
        }
    }
    if (changed && notifyObservers) notify(0);
    return 1;
}

FdrCalibrationStore::BlockReader AnalogFDRBlockRead::blockReader(std::uint32_t tries, plat::Event* cancel) {
    return [this, tries, cancel](std::uint8_t index, FdrCalibrationStore::Block& block) {
        // A stale reply of the same index must not count: forget the last one first.
        set(static_cast<std::uint8_t>(index + 1), 0, nullptr, 0);
        if (!read(index, tries, cancel)) return false;
        std::uint8_t got;
        std::array<std::uint8_t, kBlockSize> data;
        // A reply with the right index but fewer bytes, such as 512, is refused.
        if (get(got, data) != kBlockSize || got != index) return false;
        std::copy(data.begin(), data.end(), block.begin());
        return true;
    };
}

int AnalogFDRBlockRead::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    // More than 1,024 data bytes has no meaning: refused rather than cut.
    if (code != kRead || length < 2 || data == nullptr || length - 1u > kBlockSize) return 0;
    set(data[0], length - 1u, data + 1, 1);
    // Waiters are woken after set, so read's condition already sees the new index.
    signalWaiters(0);
    return 1;
}

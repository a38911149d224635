/*
 * Writes one 1,024-byte calibration block to the analog board with command 70. The board's reply
 * is kept as one atomic word, with the block index in the high byte and the status in the low
 * byte. write builds the request and waits until parse has stored a reply with the same index; get
 * unpacks that word for the wait condition and for callers.
 */
#include "core/boards/analog/AnalogFDRBlock.h"

#include "core/comm/AnalogPbxComm.h"

#include <algorithm>

AnalogFDRBlock::AnalogFDRBlock(FramedComm& link) : BoardFeature(link, AnalogPbxComm::kAnalogBoard) {
    listen({kWrite});
}

AnalogFDRBlock::~AnalogFDRBlock() {
    stopListening();
}

int AnalogFDRBlock::write(std::uint8_t index, std::size_t length, const std::uint8_t* data,
                          std::uint32_t tries, plat::Event* cancel) {
    if (length == 0 || data == nullptr) return 0;
    // Byte 0 is the index, followed by a full block: with length 10, bytes 1 to 10 are data and 11
    // to 1,024 stay zero, and data longer than 1,024 bytes is cut.
    std::vector<std::uint8_t> payload(1 + kBlockSize, 0);
    payload[0] = index;
    std::copy_n(data, std::min(length, kBlockSize), payload.begin() + 1);
    BoardRequest w = makeRequest(kWrite, std::move(payload), [this, index] {
        std::uint8_t i, s;
        get(i, s);
        // Only the index decides the answer; the status byte plays no part in it.
        return i == index;
    });
    return w.run(*this, tries, cancel, kTimeoutMs);
}

void AnalogFDRBlock::get(std::uint8_t& index, std::uint8_t& status) const {
    const std::uint16_t v = reported_.load();
    index = static_cast<std::uint8_t>(v >> 8);
    status = static_cast<std::uint8_t>(v);
}

int AnalogFDRBlock::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if (code != kWrite || length < 2 || data == nullptr) return 0;
    // Index first, then status: a reply {3, 1} is stored as 0x0301.
    const auto next = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    // Observers hear only of a changed report, but waiters are woken on every reply, so a repeated
    // report of the same index still completes a write.
    if (reported_.exchange(next) != next) notify(0);
    signalWaiters(0);
    return 1;
}

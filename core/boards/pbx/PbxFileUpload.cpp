/*
 * Sends file blocks to the PBX board as command 28's neighbour kBlockCommand frames and matches
 * each reply to its block. parse counts every reply and stores its block and status; sendBlock
 * waits until a reply arrives after its send and names its block.
 */
#include "core/boards/pbx/PbxFileUpload.h"

#include "core/comm/AnalogPbxComm.h"

#include <algorithm>
#include <vector>

PbxFileUpload::PbxFileUpload(FramedComm& link) : BoardFeature(link, AnalogPbxComm::kPbxBoard) {
    listen({kBlockCommand});
}

PbxFileUpload::~PbxFileUpload() {
    stopListening();
}

int PbxFileUpload::setStatus(std::uint8_t block, std::uint8_t status, int notifyObservers) {
    {
        std::lock_guard lock(mutex_);
        if (block == block_ && status == status_) return 0;
        block_ = block;
        status_ = status;
    }
    if (notifyObservers) notify(0);
    return 1;
}

void PbxFileUpload::getStatus(std::uint8_t* block, std::uint8_t* status) const {
    std::lock_guard lock(mutex_);
    if (block) *block = block_;
    if (status) *status = status_;
}

// The count guard keeps a status left over from an earlier block of the same number, for example
// one before a wrap at 256, from acknowledging a new send.
bool PbxFileUpload::acknowledged(std::uint8_t block, std::uint32_t repliesBefore) const {
    if (replies_.load() == repliesBefore) return false;
    std::lock_guard lock(mutex_);
    return block_ == block;
}

int PbxFileUpload::sendBlock(std::uint8_t block, std::size_t length, const std::uint8_t* data,
                             std::uint32_t tries, plat::Event* cancel) {
    if (length == 0 || !data) return 0;
    // The payload is always 1,025 bytes, with the block number first. Data shorter than 1,024
    // bytes is zero-padded, and longer data is cut at 1,024.
    std::vector<std::uint8_t> payload(1 + kBlockSize, 0);
    payload[0] = block;
    std::copy_n(data, std::min(length, kBlockSize), payload.begin() + 1);
    // Read before the request is built and sent, so any reply counted afterwards belongs to this
    // send or a later one.
    const std::uint32_t before = replies_.load();
    BoardRequest request = makeRequest(kBlockCommand, std::move(payload),
                                       [this, block, before] { return acknowledged(block, before); });
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int PbxFileUpload::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if (code != kBlockCommand || length < 2 || !data) return 0;
    // Counted before it is stored, so a waiter that sees the block also sees a reply since its send.
    replies_.fetch_add(1);
    setStatus(data[0], data[1], 1);
    signalWaiters(0);
    return 1;
}

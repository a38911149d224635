/*
 * Mirrors the PBX board's two decode channels under a mutex. parse stores what replies 20 and 21
 * report, and write waits until the stored pair equals what it sent.
 */
#include "core/boards/pbx/PbxChannelSelect.h"

#include "core/comm/AnalogPbxComm.h"

PbxChannelSelect::PbxChannelSelect(FramedComm& link) : BoardFeature(link, AnalogPbxComm::kPbxBoard) {
    listen({kSetCommand, kQueryCommand});
}

PbxChannelSelect::~PbxChannelSelect() {
    stopListening();
}

int PbxChannelSelect::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest request = makeRequest(kQueryCommand);
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int PbxChannelSelect::write(std::uint8_t first, std::uint8_t second, std::uint32_t tries,
                            plat::Event* cancel) {
    // The values are sent as given, without a range check.
    BoardRequest request =
        makeRequest(kSetCommand, {first, second}, [this, first, second] { return are(first, second); });
    return request.run(*this, tries, cancel, kTimeoutMs);
}

void PbxChannelSelect::get(std::uint8_t* first, std::uint8_t* second) const {
    std::lock_guard lock(mutex_);
    if (first) *first = first_;
    if (second) *second = second_;
}

bool PbxChannelSelect::are(std::uint8_t first, std::uint8_t second) const {
    std::lock_guard lock(mutex_);
    return first_ == first && second_ == second;
}

int PbxChannelSelect::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kSetCommand && code != kQueryCommand) || length < 2 || !data) return 0;
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        // Observers are notified only for a real change, outside the lock.
        if (data[0] != first_ || data[1] != second_) {
            first_ = data[0];
            second_ = data[1];
            changed = true;
        }
    }
    if (changed) notify(0);
    // Signalled for every valid reply, so a write of the channels already stored still completes.
    signalWaiters(0);
    return 1;
}

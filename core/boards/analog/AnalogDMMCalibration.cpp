/*
 * Drives the analog board's DMM calibration with two codes. write sends the four state bytes as
 * code 72 and counts as answered once a reply makes the stored state equal them. query sends a
 * bare 73. parse takes replies to either code, including unsolicited progress reports, into a
 * mutex-guarded state that getState reads.
 */
#include "core/boards/analog/AnalogDMMCalibration.h"

#include "core/comm/AnalogPbxComm.h"

AnalogDMMCalibration::AnalogDMMCalibration(FramedComm& link)
    : BoardFeature(link, AnalogPbxComm::kAnalogBoard) {
    listen({kSet, kQuery});
}

AnalogDMMCalibration::~AnalogDMMCalibration() {
    stopListening();
}

int AnalogDMMCalibration::write(std::uint8_t operation, std::uint8_t status, std::uint8_t stage,
                                std::uint8_t count, std::uint32_t tries, plat::Event* cancel) {
    const State asked{operation, status, stage, count};
    // The predicate compares whole states, so a reply that differs only in stage or count leaves
    // the request waiting.
    BoardRequest set =
        makeRequest(kSet, {operation, status, stage, count}, [this, asked] { return getState() == asked; });
    return set.run(*this, tries, cancel, kTimeoutMs);
}

int AnalogDMMCalibration::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest q = makeRequest(kQuery);
    return q.run(*this, tries, cancel, kTimeoutMs);
}

AnalogDMMCalibration::State AnalogDMMCalibration::getState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

int AnalogDMMCalibration::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kSet && code != kQuery) || length < 4 || data == nullptr) return 0;
    const State next{data[0], data[1], data[2], data[3]};
    bool changed;
    {
        std::lock_guard lock(mutex_);
        changed = state_ != next;
        state_ = next;
    }
    // Observers hear only of a change, but every reply wakes waiters, so a repeated state still
    // completes a request.
    if (changed) notify(0);
    signalWaiters(0);
    return 1;
}

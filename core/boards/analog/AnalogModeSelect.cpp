/*
 * Sets and reads the analog board's measurement mode and level, keeping the last report in one
 * atomic word with the mode in the high byte. setMode waits until modeMatches accepts that report.
 * Separately, saveMode and getSavedMode keep a mode and level for each of two pairs, chosen by the
 * kPairSelect bit of the mode.
 */
#include "core/boards/analog/AnalogModeSelect.h"

#include "core/comm/AnalogPbxComm.h"

AnalogModeSelect::AnalogModeSelect(FramedComm& link) : BoardFeature(link, AnalogPbxComm::kAnalogBoard) {
    listen({kSet, kQuery});
}

AnalogModeSelect::~AnalogModeSelect() {
    stopListening();
}

bool AnalogModeSelect::modeMatches(std::uint8_t requestedMode, std::uint8_t requestedLevel,
                                   std::uint8_t reportedMode, std::uint8_t reportedLevel) {
    // Bit 0 is ignored: a request of 0x10 matches a report of 0x11, while any other differing bit
    // fails.
    if ((requestedMode ^ reportedMode) & 0xFE) return false;
    if (requestedMode & kAutoGain) return true; // bit 7 equal, so reported too; the level is the board's
    return reportedLevel == requestedLevel;
}

int AnalogModeSelect::setMode(std::uint8_t mode, std::uint8_t level, std::uint32_t tries,
                              plat::Event* cancel) {
    BoardRequest set = makeRequest(kSet, {mode, level}, [this, mode, level] {
        std::uint8_t m, l;
        getMode(m, l);
        return modeMatches(mode, level, m, l);
    });
    return set.run(*this, tries, cancel, kTimeoutMs);
}

void AnalogModeSelect::getMode(std::uint8_t& mode, std::uint8_t& level) const {
    const std::uint16_t v = reported_.load();
    mode = static_cast<std::uint8_t>(v >> 8);
    level = static_cast<std::uint8_t>(v);
}

// A mode with the kPairSelect bit set is saved in pairA_, any other in pairB_; getSavedMode picks
// pairA_ for any non-zero flag.
void AnalogModeSelect::saveMode(std::uint8_t mode, std::uint8_t level) {
    (mode & kPairSelect ? pairA_ : pairB_).store(pack(mode, level));
}

void AnalogModeSelect::getSavedMode(int flag, std::uint8_t& mode, std::uint8_t& level) const {
    const std::uint16_t v = (flag ? pairA_ : pairB_).load();
    mode = static_cast<std::uint8_t>(v >> 8);
    level = static_cast<std::uint8_t>(v);
}

int AnalogModeSelect::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kSet && code != kQuery) || length < 2 || data == nullptr) return 0;
    // Observers are told only of a changed report; waiters are woken on every reply, so a repeat
    // still satisfies setMode.
    if (reported_.exchange(pack(data[0], data[1])) != pack(data[0], data[1])) notify(0);
    signalWaiters(0);
    return 1;
}

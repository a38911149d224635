#pragma once
// The one model of the relay matrix that connects the analog board's instruments to the line: the pair
// the board reports as connected, the highest wire numbers the hardware accepts, the pair mode of the
// test screens, a saved pair, and the translation between wire numbers and the matrix's relay numbers.
//
// Wires: 0 = none, 1-8 the line's wires, 9-12 further inputs (11 and 12 the reference leads). Relays 0-11.

#include "core/feature/BoardFeature.h"
#include "core/model/ThreadProxy.h"
#include "core/wires/PairModeSource.h"

#include <atomic>
#include <cstdint>

class WirePairSelection : public BoardFeature, public PairModeSource {
public:
    static constexpr std::uint8_t kSet = 20;
    static constexpr std::uint8_t kQuery = 21;
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint32_t kSyncResendMs = 300;

    // Both limits start at 11 (a deviation: see the list in docs/architecture.md).
    static constexpr std::uint8_t kDefaultLimit = 11;
    static constexpr std::uint8_t kPlusHWSecondaryLimit = 12;

    explicit WirePairSelection(FramedComm& link);
    ~WirePairSelection() override;

    // Wires to relays: (10, 11) becomes (11, 10) first; primary 0-9 stay, 11 -> 10, 12 -> 11;
    // secondary 0-8 stay, 10 -> 9, 11 -> 10, 12 -> 11. Any other wire: 0 and nothing changed.
    static int toRelay(std::uint8_t& primary, std::uint8_t& secondary);
    // Relays to wires, the reverse; relays (11, 10) come back as wires (10, 11).
    static int fromRelay(std::uint8_t& primary, std::uint8_t& secondary);
    static bool isMod8Wire(std::uint8_t w) { return w >= 1 && w <= 8; }
    static bool isMod8Pair(std::uint8_t a, std::uint8_t b) { return isMod8Wire(a) && isMod8Wire(b); }
    static bool isNoPair(std::uint8_t a, std::uint8_t b) { return a == 0 && b == 0; }

    // The host decides the selected pair without a frame: each number above its limit becomes 0;
    // unchanged returns 0; else stores, notifies when asked, 1. The relays are wanted there too.
    int setPair(std::uint8_t primary, std::uint8_t secondary, int notifyObservers);
    void getPair(std::uint8_t& primary, std::uint8_t& secondary) const;
    // The tick (plat::tickCount) at which the selected pair last changed: no earlier than the matrix's
    // switch to it, since a change is stored when the board reports it.
    std::uint32_t changedAt() const { return changedAt_.load(); }
    void savePair(std::uint8_t primary, std::uint8_t secondary);
    void getSavedPair(std::uint8_t& primary, std::uint8_t& secondary) const;
    // The pair a worker steps to with the knob: the indicators show it as selected while the pending
    // flag is 1, before the board has it. Read and written as one word each.
    void setPendingPair(std::uint8_t primary, std::uint8_t secondary) {
        pending_.store(pack(primary, secondary));
    }
    // The pending pair; true while the pending flag is 1.
    bool getPendingPair(std::uint8_t& primary, std::uint8_t& secondary) const {
        const std::uint16_t p = pending_.load();
        primary = static_cast<std::uint8_t>(p >> 8);
        secondary = static_cast<std::uint8_t>(p & 0xFF);
        return pendingFlag_.load();
    }
    void setPendingFlag(bool flag) { pendingFlag_.store(flag); }
    // A pair the matrix can connect: both within the limits and with relay numbers.
    bool isReachable(std::uint8_t primary, std::uint8_t secondary) const;

    // Mode 0, 1 or 2 is stored (count 28 for mode 0, else 8); other values change nothing.
    int setPairMode(std::uint8_t mode, int notifyObservers);
    void getPairMode(std::uint8_t& mode, std::uint8_t& count) const;

    void setLimits(std::uint8_t primaryLimit, std::uint8_t secondaryLimit);
    void getLimits(std::uint8_t& primaryLimit, std::uint8_t& secondaryLimit) const;
    // From the hardware-id version letter: limits 11/11, raised to 12 for the secondary with PlusHW
    // when the letter is printable, not '?', and 'F' or later.
    void applyHardwareVersion(char letter);
    std::uint32_t getPlusHW() const { return plusHW_.load(); }
    void setPlusHW(std::uint32_t flag) { plusHW_.store(flag); }

    // Command 20 with the pair's relays; answered when the board reports that pair.
    int write(std::uint8_t primary, std::uint8_t secondary, std::uint32_t tries, plat::Event* cancel);
    // Sends the pair every 300 ms until the board reports it (by any reply that carries a pair), then
    // waits settleMs when something had to change. 0 when stopped, or at once for a pair the matrix
    // cannot reach (it would never be reported).
    int syncPair(std::uint8_t primary, std::uint8_t secondary, StopCheck& worker, std::uint32_t settleMs);

    // The pair the host last asked the matrix for, by any request that carries relays.
    void noteAsked(std::uint8_t primary, std::uint8_t secondary);
    // The pair a frame that carries the relays without choosing them sends (a set-up, a put-back, a
    // function told again): the newest pair asked of the matrix, whatever the board reported since (a
    // late echo of an older ask, a pair nobody asked for), or the selected pair when none was asked
    // since setPair. A set-up told again after a pick whose reply is still on its way so sends the pick,
    // not the pair the board reported before it.
    void wantedPair(std::uint8_t& primary, std::uint8_t& secondary) const;
    // A pair a reply reports. The frame's sum lets a garbled reply through now and then, so only the pair
    // last asked for or the one already selected is believed at once; any other becomes the selected pair
    // when the next reported pair confirms it. True when the reported pair was believed (and selected).
    bool reportPair(std::uint8_t primary, std::uint8_t secondary);

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    // PairModeSource
    std::uint8_t pairModeForWires() const override { return pairMode_.load(); }
    std::uint32_t plusHW() const override { return plusHW_.load(); }

private:
    int select(std::uint8_t primary, std::uint8_t secondary, int notifyObservers);
    static std::uint16_t pack(std::uint8_t p, std::uint8_t s) {
        return static_cast<std::uint16_t>(p << 8 | s);
    }

    std::atomic<std::uint8_t> primaryLimit_{kDefaultLimit};
    std::atomic<std::uint8_t> secondaryLimit_{kDefaultLimit};
    std::atomic<std::uint8_t> combinationCount_{28};
    std::atomic<std::uint8_t> pairMode_{0};
    std::atomic<std::uint32_t> plusHW_{0};
    std::atomic<std::uint16_t> saved_{0};
    std::atomic<std::uint16_t> selected_{0}; // primary in the high byte: read and written as one
    std::atomic<std::uint32_t> changedAt_{0};
    std::atomic<std::uint16_t> pending_{0};
    static constexpr std::uint32_t kKnown = 0x10000; // with a packed pair: one has been noted
    std::atomic<std::uint32_t> asked_{0};
    std::atomic<std::uint32_t> wanted_{0}; // the pair asked, unless setPair came after
    std::atomic<std::uint32_t> unconfirmed_{0}; // an unasked pair the last reply reported
    std::atomic<bool> pendingFlag_{false};
};

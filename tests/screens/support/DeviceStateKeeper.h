#pragma once
// What a screen leaves on the program's device that outlives its test: the selected pair, the pair mode
// and the wiring's hardware, the wires' order and which are available, the analog board's mode, the
// speaker's source and volume. Taken once the
// links are open and put back through the boards before they close, so the next test meets the device
// as this one did.

#include "core/model/BoardScheduler.h"
#include "core/startup/Device.h"

#include <cstdint>

namespace screentest {

class DeviceStateKeeper {
public:
    static constexpr std::uint32_t kTries = 3;

    // A volume never reported yet is asked of the board, so there is a level to come back to.
    void take(Device& d) {
        d.wirePairs.getPair(primary_, secondary_);
        std::uint8_t count = 0;
        d.wirePairs.getPairMode(pairMode_, count);
        plusHW_ = d.wirePairs.getPlusHW();
        wireMap_ = d.wireMap.get();
        d.modeSelect.getMode(mode_, level_);
        source_ = d.audioSource.get();
        if (!d.volume.isMuted() && d.volume.get() == 0) d.volume.query(kTries, nullptr);
        muted_ = d.volume.isMuted();
        volume_ = d.volume.get();
    }

    // Whether the boards confirmed what they were asked to put back; the links are still open.
    bool putBack(Device& d) const {
        d.wirePairs.setPair(primary_, secondary_, 0);
        d.wirePairs.setPairMode(pairMode_, 0);
        d.wirePairs.setPlusHW(plusHW_);
        d.wireMap.set(wireMap_, 0);
        bool ok = true;
        std::uint8_t mode = 0, level = 0;
        d.modeSelect.getMode(mode, level);
        if (mode != mode_ || level != level_)
            ok = d.modeSelect.setMode(mode_, level_, kTries, nullptr) == 1 && ok;
        // The speaker's source and level go whatever the device shows: a value the SMC did not confirm
        // in the test is owed, and would reach the board in a later test once it is heard. A set settles
        // it; one told again just then may still land after the set, which the board's reply shows.
        BoardScheduler& lines = BoardScheduler::instance();
        const bool retelling = lines.busy(&d.volume) || lines.busy(&d.audioSource);
        ok = d.audioSource.set(source_, kTries, nullptr) == 1 && ok;
        if (muted_)
            ok = d.volume.silence(kTries, nullptr) == 1 && ok;
        else if (volume_ != 0)
            ok = d.volume.set(volume_, kTries, nullptr) == 1 && ok;
        const bool shown = d.audioSource.get() == source_ && d.volume.isMuted() == muted_ &&
                           (muted_ || volume_ == 0 || d.volume.get() == volume_);
        return ok && shown && !retelling && !lines.busy(&d.volume) && !lines.busy(&d.audioSource);
    }

private:
    std::uint8_t primary_ = 0, secondary_ = 0, pairMode_ = 0;
    std::uint8_t mode_ = 0, level_ = 0, source_ = 0, volume_ = 0;
    std::uint32_t plusHW_ = 0;
    std::int32_t wireMap_ = WireMap::kInitial;
    bool muted_ = false;
};

} // namespace screentest

#include "core/boards/smc/Volume.h"

#include "core/comm/SmcComm.h"

Volume::Volume(FramedComm& link) : ByteBoardModel(link, 0, kSetCommand, kQueryCommand) {}

// Replies arrive on the reader thread only, so the flag and the level change together as seen by it.
void Volume::store(std::uint8_t value) {
    if (value == 0) {
        if (muted_.exchange(1) == 0) notify(0);
        return;
    }
    const bool wasMuted = muted_.exchange(0) != 0;
    const bool levelChanged = set(value, 0) != 0;
    if (wasMuted || levelChanged) notify(0);
}

bool Volume::answers(std::uint8_t requested) const {
    return isMuted() ? requested == 0 : get() == requested;
}

#pragma once
// The pause after a try that the board did not confirm. A board known to be silent fails a request
// after one send and a short wait (BoardCommand::kSilentWaitMs), and a request's last send is not waited
// for at all, so a pass that goes on over a silent board (a continuous run gives the pair up and takes
// the next) would ask again at once, twenty times a second; a pause of one try interval after each
// unconfirmed try holds it to no more than a board is asked while it is waited for.

#include "core/model/ThreadProxy.h"

#include <cstdint>

class TryPace {
public:
    static constexpr std::uint32_t kTryMs = 400; // the analog board's wait for a reply

    // True when the run was told to stop meanwhile.
    static bool pauseAfterUnconfirmed(StopCheck& stop) { return stop.shouldStop(kTryMs); }
};

#pragma once
// The least time one try of a pass's board request takes. A board known to be silent fails a request
// after one send and a short wait (BoardCommand::kSilentWaitMs), and a pass that goes on over it (a
// continuous run gives the pair up and takes the next) would ask again at once, twenty times a second;
// held to the board's try interval, it asks no more often than a board that answers is asked.

#include "core/model/ThreadProxy.h"

#include <cstdint>

class TryPace {
public:
    static constexpr std::uint32_t kTryMs = 400; // the analog board's wait for a reply

    // The try begins now.
    explicit TryPace(StopCheck& stop);
    // Waits out what is left of the try interval; true when the run was told to stop meanwhile.
    bool waitOut();

private:
    StopCheck& stop_;
    const std::uint32_t begun_;
};

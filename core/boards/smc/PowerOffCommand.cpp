/*
 * Powers the board off with an announcement, a pause and the power-off command. All three go out
 * through one request, and only the announcement's reply answers it.
 */
#include "core/boards/smc/PowerOffCommand.h"

#include "core/comm/SmcComm.h"

#include <chrono>
#include <thread>

PowerOffCommand::PowerOffCommand(FramedComm& link) : BoardFeature(link, 0) {
    listen({kAnnounceCommand});
}

PowerOffCommand::~PowerOffCommand() {
    stopListening();
}

int PowerOffCommand::execute(std::uint32_t count, plat::Event* cancel) {
    sent_.store(false);
    BoardRequest request = makeRequest(kAnnounceCommand);
    // sent_ records that the sender ran. The power-off goes out even if the announcement failed to
    // send, but the sender then returns false.
    request.setSender([this] {
        sent_.store(true);
        const bool announced = sendCommand(kAnnounceCommand, {});
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
        return sendCommand(kPowerOffCommand, {}) && announced;
    });
    return request.run(*this, count, cancel, kTimeoutMs);
}

int PowerOffCommand::parse(std::uint8_t code, std::uint16_t, const std::uint8_t*) {
    if (code != kAnnounceCommand) return 0;
    signalWaiters(0);
    return 1;
}

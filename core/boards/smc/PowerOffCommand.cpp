#include "core/boards/smc/PowerOffCommand.h"

#include "core/comm/SmcComm.h"
#include "core/feature/BoardRequest.h"

#include <chrono>
#include <thread>

PowerOffCommand::PowerOffCommand(FramedComm& link) : link_(link) {
    registration_.emplace(link_, 0, *this, std::initializer_list<std::uint8_t>{kAnnounceCommand});
}

int PowerOffCommand::execute(std::uint32_t count, plat::Event* cancel) {
    BoardRequest request(link_, 0, kAnnounceCommand);
    request.setSender([this] {
        const bool announced = link_.sendToBoard(0, kAnnounceCommand, 0, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
        return link_.sendToBoard(0, kPowerOffCommand, 0, nullptr) && announced;
    });
    return request.run(*this, count, cancel, kTimeoutMs);
}

int PowerOffCommand::parse(std::uint8_t code, std::uint16_t, const std::uint8_t*) {
    if (code != kAnnounceCommand) return 0;
    signalWaiters(0);
    return 1;
}

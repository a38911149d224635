#include "core/boards/shared/BootControl.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/feature/BoardRequest.h"

BootControl::BootControl(FramedComm& link, int board) : link_(link), board_(board) {
    registration_.emplace(link_, board_, *this,
                          std::initializer_list<std::uint8_t>{kSetCommand, kQueryCommand});
}

int BootControl::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest request(link_, board_, kQueryCommand);
    return request.run(result_, tries, cancel, kQueryTimeoutMs);
}

int BootControl::set(std::uint32_t toBootLoader, std::uint32_t tries, plat::Event* cancel) {
    BoardRequest request(link_, board_, kSetCommand,
                         {static_cast<std::uint8_t>(toBootLoader == 0 ? 0xAA : 0xBB)});
    return request.run(result_, tries, cancel, kSetTimeoutMs);
}

int BootControl::parse(std::uint8_t code, std::uint16_t, const std::uint8_t*) {
    if (code != kSetCommand && code != kQueryCommand) return 0;
    set(std::uint8_t{0}, 1);
    result_.signalWaiters(0);
    return 1;
}

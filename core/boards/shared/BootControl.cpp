/*
 * Sends boot-control set and query requests for one board, each answered by any reply to either
 * command.
 */
#include "core/boards/shared/BootControl.h"

BootControl::BootControl(FramedComm& link, int board) : ObservableScalar(0, link, board) {
    listen({kSetCommand, kQueryCommand});
}

BootControl::~BootControl() {
    stopListening();
}

int BootControl::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest request = makeRequest(kQueryCommand);
    return request.run(*this, tries, cancel, kQueryTimeoutMs);
}

int BootControl::set(std::uint32_t toBootLoader, std::uint32_t tries, plat::Event* cancel) {
    // Zero asks for the application (0xAA); any other value asks for the boot loader (0xBB).
    BoardRequest request =
        makeRequest(kSetCommand, {static_cast<std::uint8_t>(toBootLoader == 0 ? 0xAA : 0xBB)});
    return request.run(*this, tries, cancel, kSetTimeoutMs);
}

int BootControl::parse(std::uint8_t code, std::uint16_t, const std::uint8_t*) {
    if (code != kSetCommand && code != kQueryCommand) return 0;
    set(std::uint8_t{0}, 1);
    // The stored byte is reset before waiters are released, so they already see 0.
    signalWaiters(0);
    return 1;
}

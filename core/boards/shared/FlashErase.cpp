/*
 * Issues flash erase and erase-state queries for one board, and stores every reply to either
 * through the shared flash report.
 */
#include "core/boards/shared/FlashErase.h"

FlashErase::FlashErase(FramedComm& link, int board, std::uint32_t queryTimeoutMs)
    : FlashReport(link, board), queryTimeoutMs_(queryTimeoutMs) {
    listen({kEraseCommand, kQueryCommand});
}

FlashErase::~FlashErase() {
    stopListening();
}

int FlashErase::erase(std::uint32_t address, std::uint8_t count, std::uint32_t tries, plat::Event* cancel) {
    // Only the low 24 bits of the address are sent, high byte first: 0x123456 sends 0x12, 0x34,
    // 0x56, then the count.
    BoardRequest request = makeRequest(kEraseCommand, {static_cast<std::uint8_t>(address >> 16),
                                                       static_cast<std::uint8_t>(address >> 8),
                                                       static_cast<std::uint8_t>(address), count});
    return request.run(*this, tries, cancel, kEraseTimeoutMs);
}

int FlashErase::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest request = makeRequest(kQueryCommand);
    // The query uses the timeout given to the constructor; the erase uses its fixed one.
    return request.run(*this, tries, cancel, queryTimeoutMs_);
}

int FlashErase::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kEraseCommand && code != kQueryCommand)) return 0;
    return store(length, data);
}

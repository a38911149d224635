/*
 * Sends flash write blocks for one board and stores its write replies through the shared flash
 * report.
 */
#include "core/boards/shared/FlashWrite.h"

FlashWrite::FlashWrite(FramedComm& link, int board) : FlashReport(link, board) {
    listen({kWriteCommand});
}

FlashWrite::~FlashWrite() {
    stopListening();
}

int FlashWrite::write(const std::uint8_t* data, std::size_t length, std::uint32_t tries,
                      plat::Event* cancel) {
    if (!data || length < 4) return 0;
    const std::uint32_t address = address24(data);
    // The request counts as answered only once the stored address equals the block's own: data
    // starting 0x01, 0x20, 0x00 waits for 0x012000.
    BoardRequest request = makeRequest(kWriteCommand, {data, data + length},
                                       [this, address] { return this->address() == address; });
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int FlashWrite::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if (code != kWriteCommand) return 0;
    return store(length, data);
}

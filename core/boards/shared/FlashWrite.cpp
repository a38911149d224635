#include "core/boards/shared/FlashWrite.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/feature/BoardRequest.h"

FlashWrite::FlashWrite(FramedComm& link, int board) : link_(link), board_(board) {
    registration_.emplace(link_, board_, *this, std::initializer_list<std::uint8_t>{kWriteCommand});
}

int FlashWrite::write(const std::uint8_t* data, std::size_t length, std::uint32_t tries,
                      plat::Event* cancel) {
    if (!data || length < 4) return 0;
    const std::uint32_t address = address24(data);
    BoardRequest request(link_, board_, kWriteCommand, {data, data + length},
                         [this, address] { return this->address() == address; });
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int FlashWrite::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if (code != kWriteCommand) return 0;
    return store(length, data);
}

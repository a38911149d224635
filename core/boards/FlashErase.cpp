#include "core/boards/FlashErase.h"

#include "core/comm/AnalogPbxComm.h"

FlashErase::FlashErase(FramedComm& link, int board) : BoardFeature(link, board) {
    listen({kErase, kQuery});
}

FlashErase::~FlashErase() {
    stopListening();
}

FlashErase& FlashErase::analog() {
    static FlashErase erase(AnalogPbxComm::instance(), AnalogPbxComm::kAnalogBoard);
    return erase;
}

FlashErase& FlashErase::pbx() {
    static FlashErase erase(AnalogPbxComm::instance(), AnalogPbxComm::kPbxBoard);
    return erase;
}

int FlashErase::erase(std::uint32_t address, std::uint8_t count, std::uint32_t tries, plat::Event* cancel) {
    FeatureRequest r(*this, kErase,
                     {static_cast<std::uint8_t>(address >> 16), static_cast<std::uint8_t>(address >> 8),
                      static_cast<std::uint8_t>(address), count});
    return request(r, tries, cancel, kEraseTimeoutMs);
}

int FlashErase::query(std::uint32_t tries, plat::Event* cancel) {
    FeatureRequest r(*this, kQuery);
    return request(r, tries, cancel, kQueryTimeoutMs);
}

void FlashErase::get(std::uint32_t& address, std::uint8_t& status) const {
    const std::uint32_t v = reported_.load();
    address = v >> 8;
    status = static_cast<std::uint8_t>(v);
}

int FlashErase::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kErase && code != kQuery) || length < 4 || data == nullptr) return 0;
    const std::uint32_t next =
        std::uint32_t(data[0]) << 24 | std::uint32_t(data[1]) << 16 | data[2] << 8 | data[3];
    if (reported_.exchange(next) != next) notify(0);
    signalWaiters(0);
    return 1;
}

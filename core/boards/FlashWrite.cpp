#include "core/boards/FlashWrite.h"

#include "core/comm/AnalogPbxComm.h"

FlashWrite::FlashWrite(FramedComm& link, int board) : BoardFeature(link, board) {
    listen({kWrite});
}

FlashWrite::~FlashWrite() {
    stopListening();
}

FlashWrite& FlashWrite::analog() {
    static FlashWrite write(AnalogPbxComm::instance(), AnalogPbxComm::kAnalogBoard);
    return write;
}

FlashWrite& FlashWrite::pbx() {
    static FlashWrite write(AnalogPbxComm::instance(), AnalogPbxComm::kPbxBoard);
    return write;
}

int FlashWrite::write(const std::uint8_t* data, std::size_t length, std::uint32_t tries,
                      plat::Event* cancel) {
    if (data == nullptr || length < 4) return 0;
    const std::uint32_t address = std::uint32_t(data[0]) << 16 | data[1] << 8 | data[2];
    FeatureRequest r(*this, kWrite, std::vector<std::uint8_t>(data, data + length), [this, address] {
        std::uint32_t a;
        std::uint8_t s;
        get(a, s);
        return a == address;
    });
    return request(r, tries, cancel, kTimeoutMs);
}

void FlashWrite::get(std::uint32_t& address, std::uint8_t& status) const {
    const std::uint32_t v = reported_.load();
    address = v >> 8;
    status = static_cast<std::uint8_t>(v);
}

int FlashWrite::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if (code != kWrite || length < 4 || data == nullptr) return 0;
    const std::uint32_t next =
        std::uint32_t(data[0]) << 24 | std::uint32_t(data[1]) << 16 | data[2] << 8 | data[3];
    if (reported_.exchange(next) != next) notify(0);
    signalWaiters(0);
    return 1;
}

// Frames from both links to the real reply tables, with every feature of the device registered as
// the program registers them: each reply code reaches its own feature's parser. Input: records of
// [piece length][tick step][piece bytes...] after a first byte that picks the link (bit 0).

#include "core/startup/Device.h"

#include <cstddef>
#include <cstdint>

namespace {

std::uint32_t g_tick = 0;
std::uint32_t fuzzTick() {
    return g_tick;
}

template <class Link> class OpenLink : public Link {
public:
    OpenLink() {
        this->closed_ = false;
        this->setClock(&fuzzTick);
    }

protected:
    std::uint32_t writeDevice(const std::uint8_t*, std::size_t) override { return 0; }
};

template <class Link> void feed(Link& link, const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::size_t piece = data[at] == 0xFF ? 4000 : data[at];
        g_tick += static_cast<std::uint32_t>(data[at + 1]) * 50;
        at += 2;
        const std::size_t n = piece < size - at ? piece : size - at;
        link.addToCommBuffer(data + at, n);
        at += n;
        if (link.unreadCount() > Comm::kBufferSize) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    g_tick = 0;
    OpenLink<SmcComm> smc;
    OpenLink<AnalogPbxComm> analogPbx;
    {
        Device device(smc, analogPbx);
        if (data[0] & 1)
            feed(smc, data + 1, size - 1);
        else
            feed(analogPbx, data + 1, size - 1);
    }
    return 0;
}

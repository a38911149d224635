// Feeds arbitrary bytes, in arbitrary pieces and at arbitrary ticks, to both links' frame parsers with
// the identification texts attached. Input: records of [piece length][tick step][piece bytes...].

#include "core/comm/AnalogPbxComm.h"
#include "core/boards/shared/BoardIdentity.h"
#include "core/comm/SmcComm.h"

#include <cstddef>
#include <cstdint>

namespace {

std::uint32_t g_tick = 0;
std::uint32_t fuzzTick() {
    return g_tick;
}

// Every other code: a parser that reads each byte it is given, so a wrong length shows as an overrun.
class ReadEverything : public ReplyParser {
public:
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override {
        unsigned sum = code;
        for (std::uint16_t i = 0; i < length; ++i)
            sum += data[i];
        last = sum;
        return (code & 1) ? 1 : 0; // even codes refused: exercises the skip path
    }
    volatile unsigned last = 0;
};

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
        const std::size_t piece = data[at] == 0xFF ? 4000 : data[at]; // now and then a big piece
        g_tick += static_cast<std::uint32_t>(data[at + 1]) * 50;      // up to 12.75 s between pieces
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
    ReadEverything others;
    if (data[0] & 1) {
        OpenLink<SmcComm> link;
        link.replies(0).setRange(2, 255, &others);
        BoardIdentity smc(link, BoardIdentity::Board::Smc);
        feed(link, data + 1, size - 1);
    } else {
        OpenLink<AnalogPbxComm> link;
        link.replies(AnalogPbxComm::kAnalogBoard).setRange(2, 255, &others);
        link.replies(AnalogPbxComm::kPbxBoard).setRange(2, 255, &others);
        BoardIdentity analog(link, BoardIdentity::Board::Analog);
        BoardIdentity pbx(link, BoardIdentity::Board::Pbx);
        feed(link, data + 1, size - 1);
    }
    return 0;
}

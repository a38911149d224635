/*
 * Requests one identification text from a board and stores the reply as UTF-8. request() attaches
 * a stack Request to the embedded result, executes it and detaches it. Request::send raises the
 * pending flag before each query frame. store() decodes the reply, sets the string and then
 * signals every waiter.
 */
#include "core/feature/BoardTextModel.h"

#include "core/comm/FramedComm.h"

namespace {

// Windows-1252 0x80-0x9F; 0 where the code page has no character (kept as U+FFFD).
const char16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes at most suffice, because decodeText never passes a value above 0xFFFD. For example,
// 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

BoardTextModel::BoardTextModel(FramedComm& link, int board, std::vector<std::uint8_t> requestData,
                               std::atomic<std::uint32_t>* expectedFlag)
    : link_(link), board_(board), requestData_(std::move(requestData)), expectedFlag_(expectedFlag) {}

bool BoardTextModel::Request::send() {
    if (model_.expectedFlag_) model_.expectedFlag_->store(1);
    const auto& data = model_.requestData_;
    return model_.link_.sendToBoard(model_.board_, kQueryCommand, data.size(),
                                    data.empty() ? nullptr : data.data());
}

int BoardTextModel::request(std::uint32_t count, plat::Event* cancel, std::uint32_t timeoutMs,
                            RequestOutcome* outcome) {
    // The command lives on this stack frame, so it must be detached before returning; detach waits
    // for any signal in progress.
    Request command(*this);
    attachWaiter(&command, 0, 0);
    const int result = command.execute(count, cancel, timeoutMs);
    detachWaiter(&command);
    if (outcome) *outcome = command.outcome();
    return result;
}

std::string BoardTextModel::decodeText(const std::uint8_t* data, std::size_t length) {
    std::string out;
    std::size_t characters = 0;
    // One byte is one character, so characters counts bytes until a NUL or the end of the data.
    for (std::size_t i = 0; i < length && data[i] != 0; ++i, ++characters) {
        // Too long gives an empty text rather than a truncated one: 100 bytes decode, but a 101st
        // non-NUL byte returns {}.
        if (characters == kMaxCharacters) return {};
        const std::uint8_t b = data[i];
        char32_t c = b;
        // Bytes 0x80 to 0x9F go through the table, with its zeros becoming U+FFFD; every other
        // byte is its own code point.
        if (b >= 0x80 && b < 0xA0) c = kHighControls[b - 0x80] ? kHighControls[b - 0x80] : 0xFFFD;
        appendUtf8(out, c);
    }
    return out;
}

void BoardTextModel::store(const std::uint8_t* data, std::size_t length) {
    set(decodeText(data, length), 1);
    // Waiters are signalled after the text is set, so any command woken here finds the new value
    // stored.
    result_.signalWaiters(0);
}

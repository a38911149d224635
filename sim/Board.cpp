#include "sim/Board.h"

#include <algorithm>
#include <utility>

namespace sim {

namespace {
std::uint8_t pairKey(std::uint8_t code) {
    return static_cast<std::uint8_t>(code & 0xFEu);
}
} // namespace

Board::Board(std::string name, std::string requestAddress, std::string replyAddress)
    : name_(std::move(name)), requestAddress_(std::move(requestAddress)),
      replyAddress_(std::move(replyAddress)), application_(name_, 'A', 1, 3, "1206150930"),
      bootLoader_(name_, 'B', 1, 0, "1201010000"), bootLoaderProgram_(name_) {}

Board::~Board() = default;

void Board::accept(std::initializer_list<std::uint8_t> codes, std::size_t minLength, Echo echo) {
    std::lock_guard lock(mutex_);
    for (std::uint8_t c : codes) {
        accepted_.set(c);
        noEcho_.set(c, echo == Echo::No);
        minLength_[c] = minLength;
        Bytes& s = state_[pairKey(c)];
        if (s.size() < minLength) s.resize(minLength, 0);
    }
}

Board::Handler Board::setHandler(std::uint8_t code, Handler handler) {
    std::lock_guard lock(mutex_);
    std::swap(handlers_[code], handler);
    return handler;
}

Board::Bytes Board::state(std::uint8_t code) const {
    std::lock_guard lock(mutex_);
    const auto it = state_.find(pairKey(code));
    return it == state_.end() ? Bytes{} : it->second;
}

void Board::setState(std::uint8_t code, Bytes bytes) {
    std::lock_guard lock(mutex_);
    state_[pairKey(code)] = std::move(bytes);
}

std::optional<Reply> Board::handle(std::uint8_t code, Data data) {
    ++framesReceived_;
    ++framesByCode_[code];
    if (silent_) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (!accepted_.test(code)) {
        // The host would refuse any answer with this code, so the board keeps quiet.
        ++unknownRequests_;
        return std::nullopt;
    }
    if (handlers_[code]) return handlers_[code](code, data);
    return defaultReply(code, data);
}

std::optional<Reply> Board::report(std::uint8_t code) {
    std::lock_guard lock(mutex_);
    if (!accepted_.test(code)) return std::nullopt;
    if (handlers_[code]) return handlers_[code](code, {});
    return defaultReply(code, {});
}

// A set-up (data given) becomes the pair's state and is echoed byte for byte, padded from the old
// state up to the shortest reply the host takes; a query (no data) answers the state.
std::optional<Reply> Board::defaultReply(std::uint8_t code, Data data) {
    Bytes& s = state_[pairKey(code)];
    if (!data.empty() && !noEcho_.test(code)) {
        Bytes next(data.begin(), data.end());
        for (std::size_t i = next.size(); i < minLength_[code]; ++i)
            next.push_back(i < s.size() ? s[i] : 0);
        s = std::move(next);
    }
    return Reply{code, s};
}

unsigned Board::be(Data data, std::size_t offset, std::size_t n) {
    unsigned v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = (v << 8) | (offset + i < data.size() ? data[offset + i] : 0u);
    return v;
}

void Board::setApplication(const FirmwareIdentity& id) {
    std::lock_guard lock(mutex_);
    application_ = id;
    application_.program = 'A';
}

void Board::setBootLoader(const FirmwareIdentity& id) {
    std::lock_guard lock(mutex_);
    bootLoader_ = id;
    bootLoader_.program = 'B';
}

FirmwareIdentity Board::application() const {
    std::lock_guard lock(mutex_);
    return application_;
}

FirmwareIdentity Board::bootLoader() const {
    std::lock_guard lock(mutex_);
    return bootLoader_;
}

void Board::setInBootLoader(bool inBootLoader) {
    std::lock_guard lock(mutex_);
    if (inBootLoader || !inBootLoader_) {
        inBootLoader_ = inBootLoader;
        return;
    }
    std::optional<FirmwareIdentity> written;
    if (!bootLoaderProgram_.leave(written)) return;
    inBootLoader_ = false;
    if (written) setApplication(*written);
}

bool Board::inBootLoader() const {
    std::lock_guard lock(mutex_);
    return inBootLoader_;
}

void Board::resetCounters() {
    framesReceived_ = 0;
    for (auto& frames : framesByCode_)
        frames = 0;
    repliesSent_ = 0;
    unknownRequests_ = 0;
}

// Codes 0/1: no data asks who runs; the byte 1 asks for the application text, the byte 0 for the
// boot loader's. The host files a text by its character 28, so each text goes where it belongs.
void Board::installIdentification() {
    const Handler id = [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        const bool boot = data.empty() ? inBootLoader_ : data[0] == 0;
        const std::string text = boot ? bootLoader_.text() : application_.text();
        return Reply{code, Bytes(text.begin(), text.end())};
    };
    setHandler(0, id);
    setHandler(1, id);
}

// Erase (6: address 24 bits, count) reports the address and the boot loader's status (0 done); its
// query (7) reports the last one. A write (8) reports the record's address and the status.
void Board::installFlash() {
    setHandler(6, [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        const unsigned address = data.size() >= 3 ? be(data, 0, 3) : 0;
        Bytes s{static_cast<std::uint8_t>(address >> 16), static_cast<std::uint8_t>(address >> 8),
                static_cast<std::uint8_t>(address), bootLoaderProgram_.erase(inBootLoader_)};
        state_[6] = s;
        return Reply{code, s};
    });
    setHandler(8, [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        const unsigned address = be(data, 0, 3);
        const std::uint8_t status = data.size() >= 3
                                        ? bootLoaderProgram_.write(inBootLoader_, address, data.subspan(3))
                                        : BootLoader::kRefused;
        return Reply{code,
                     Bytes{static_cast<std::uint8_t>(address >> 16), static_cast<std::uint8_t>(address >> 8),
                           static_cast<std::uint8_t>(address), status}};
    });
}

// Boot control (2): 0xAA or 0 runs the application, 0xBB or 1 enters the boot loader; the query (3)
// reports 1 while the boot loader runs.
void Board::installBootControl() {
    setHandler(2, [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        if (!data.empty()) {
            if (data[0] == 0xAA || data[0] == 0) setInBootLoader(false);
            if (data[0] == 0xBB || data[0] == 1) setInBootLoader(true);
        }
        return Reply{code, Bytes(data.begin(), data.end())};
    });
    setHandler(3, [this](std::uint8_t code, Data) -> std::optional<Reply> {
        return Reply{code, Bytes{static_cast<std::uint8_t>(inBootLoader_ ? 1 : 0)}};
    });
}

} // namespace sim

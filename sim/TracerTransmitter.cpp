/*
 * A watcher thread, started in the constructor, checks the board's received-frame count and set-up
 * state 32 every 20 ms. When no frame arrives for the time-out while the set-up transmits, it
 * rewrites the set-up to the idle of its kind, counts a time-out and calls the callback. The
 * destructor sets stopping_ under mutex_ and joins the thread, so no check runs after destruction.
 */
#include "sim/TracerTransmitter.h"

namespace sim {

namespace {
constexpr auto kCheckEvery = std::chrono::milliseconds(20);
} // namespace

TracerTransmitter::TracerTransmitter(Board& board) : board_(board) {
    thread_ = std::thread([this] { watch(); });
}

TracerTransmitter::~TracerTransmitter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TracerTransmitter::setTimeoutMs(unsigned ms) {
    timeoutMs_.store(ms);
}

void TracerTransmitter::setOnTimeout(std::function<void()> told) {
    std::lock_guard lock(mutex_);
    onTimeout_ = std::move(told);
}

bool TracerTransmitter::transmitting() const {
    const Board::Bytes setup = board_.state(32); // flags, relays, power, tone, level, last
    return setup.size() >= 4 && (setup[0] & kTransmitBit) != 0 && setup[3] != 0;
}

void TracerTransmitter::watch() {
    std::size_t frames = board_.framesReceived();
    auto heard = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    // mutex_ is held except while waiting, so setOnTimeout blocks until a check ends, and the
    // callback runs with the lock held.
    while (!wake_.wait_for(lock, kCheckEvery, [this] { return stopping_; })) {
        const auto now = std::chrono::steady_clock::now();
        const std::size_t seen = board_.framesReceived();
        if (seen != frames) {
            frames = seen;
            heard = now;
            continue;
        }
        if (!transmitting() || now - heard < std::chrono::milliseconds(timeoutMs_.load())) continue;
        Board::Bytes setup = board_.state(32);
        // Checked again after reading the set-up, so a frame that lands between the checks keeps
        // the host's set-up.
        if (board_.framesReceived() != frames) continue; // the host spoke after all
        setup[0] = (setup[0] & kTracerBit) ? kTracerIdle : kNljdIdle;
        setup[3] = 0;
        board_.setState(32, setup);
        ++timeouts_;
        if (onTimeout_) onTimeout_();
    }
}

} // namespace sim

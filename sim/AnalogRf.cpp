/*
 * Simulates the RF receiver's spectrum and level functions. The set-up handlers store each set-up
 * on the board and under mutex_, set the next due time and notify wake_. A timer thread, started
 * by install, then sends sweep blocks, analysis blocks and level reports through push_. Each
 * spectrum set-up bumps spectrumRun_ and restarts the block counter, so only blocks pushed within
 * the current run are counted as sent. Block and frequency requests are answered at once from a
 * copy of the spectrum set-up, using RadioModel levels on the wires that the relays map to.
 */
#include "sim/AnalogRf.h"

#include "sim/RadioModel.h"
#include "sim/RelayMap.h"

#include <algorithm>

namespace sim {

namespace {

void putU32(Board::Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

// Reads n bytes big-endian from offset; bytes past the end of the data count as zero.
unsigned be(Board::Data data, std::size_t offset, std::size_t n) {
    unsigned v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = (v << 8) | (offset + i < data.size() ? data[offset + i] : 0u);
    return v;
}

} // namespace

AnalogRf::AnalogRf(Board& board, const LineModel& line, std::uint32_t seed)
    : board_(board), line_(line), random_(seed) {}

AnalogRf::~AnalogRf() {
    {
        std::lock_guard lock(mutex_);
        // The flag is set under the lock so the loop sees it after its wait; join then waits for
        // the thread before the members it uses are destroyed.
        stopping_ = true;
    }
    wake_.notify_all();
    if (timer_.joinable()) timer_.join();
}

void AnalogRf::install() {
    board_.setHandler(44, [this](std::uint8_t c, Board::Data d) { return onSpectrumSetup(c, d); });
    board_.setHandler(46, [this](std::uint8_t c, Board::Data d) { return onFrequency(c, d); });
    board_.setHandler(47, [this](std::uint8_t c, Board::Data d) { return onBlock(c, d); });
    board_.setHandler(52, [this](std::uint8_t c, Board::Data d) { return onLevelSetup(c, d); });
    // The thread is started only once, even if install runs again.
    if (!timer_.joinable()) timer_ = std::thread([this] { timerLoop(); });
}

void AnalogRf::setPush(Push push) {
    std::lock_guard lock(mutex_);
    push_ = std::move(push);
}

void AnalogRf::setBlockGapMs(unsigned minMs, unsigned maxMs) {
    std::lock_guard lock(mutex_);
    gapMin_ = minMs;
    // A maxMs below minMs is raised to minMs, so the uniform distribution always gets a valid
    // range.
    gapMax_ = std::max(minMs, maxMs);
}

std::size_t AnalogRf::blocksSent() const {
    std::lock_guard lock(mutex_);
    return blocksSent_;
}

void AnalogRf::skipSweepBlock(unsigned i) {
    std::lock_guard lock(mutex_);
    // Only blocks 0-31 fit the mask; other indices are ignored.
    if (i < 32) skip_ |= 1u << i;
}

std::uint16_t AnalogRf::blockCount(unsigned i, std::uint32_t low, std::uint32_t high) {
    const std::uint32_t start = blockStart(i, low);
    // Example for the whole band: block 8 starts at 30 + 8 x 10,240 = 81,950 kHz and holds (85,000
    // - 81,950) / 10 + 1 = 306 values.
    high = std::min(high, kLastKHz);
    if (start > high) return 0;
    const std::uint32_t left = (high - start) / kSweepStep + 1;
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(left, kBlockPoints));
}

unsigned AnalogRf::blockTotal(std::uint32_t low, std::uint32_t high) {
    // Example: the whole band has (85,000 - 30) / 10 + 1 = 8,498 points, which round up to 9
    // blocks.
    if (low < kFirstKHz || low > std::min(high, kLastKHz)) return 0;
    const std::uint32_t points = (std::min(high, kLastKHz) - low) / kSweepStep + 1;
    return (points + kBlockPoints - 1) / kBlockPoints;
}

unsigned AnalogRf::gapMs(unsigned minMs, unsigned maxMs) {
    // Both callers hold mutex_, which guards random_ against the timer thread.
    return std::uniform_int_distribution<unsigned>(minMs, maxMs)(random_);
}

std::optional<Reply> AnalogRf::onSpectrumSetup(std::uint8_t code, Board::Data data) {
    // A frame shorter than 20 bytes is a query: it gets the stored set-up back and changes
    // nothing.
    if (data.size() < 20) return Reply{code, board_.state(code)};
    board_.setState(code, Board::Bytes(data.begin(), data.end()));
    {
        std::lock_guard lock(mutex_);
        // Layout: low is at bytes 7-10, high at 11-14, step at 15, divisor at 16 and the point
        // count at 18-19.
        spectrum_ = Spectrum{data[0],
                             data[1],
                             data[2],
                             data[15],
                             data[16],
                             be(data, 7, 4),
                             be(data, 11, 4),
                             static_cast<std::uint16_t>(be(data, 18, 2))};
        ++spectrumRun_;
        const bool run = spectrum_.flags & 0x10;
        const bool single = spectrum_.flags & 0x20;
        nextBlock_ = 0;
        // Bit 0x10 without 0x20 schedules every block of the sweep; with both bits set, analysis
        // repeats until the next set-up; with 0x10 clear, both stop.
        sweepBlocks_ = run && !single ? blockTotal(spectrum_.low, spectrum_.high) : 0;
        analysing_ = run && single;
        // The echo goes out first, as from the board: the host takes no block before it.
        spectrumDue_ = Clock::now() + std::chrono::milliseconds(std::max(kFirstBlockMs, gapMs(gapMin_, gapMax_)));
    }
    wake_.notify_all();
    return Reply{code, Board::Bytes(data.begin(), data.end())};
}

Reply AnalogRf::sweepBlock(const Spectrum& s, unsigned i) const {
    int wireA = 0, wireB = 0;
    relaysToWires(s.relayA, s.relayB, wireA, wireB);
    const RadioModel radio(line_);
    const std::uint32_t start = blockStart(i, s.low);
    Board::Bytes out;
    putU32(out, start);
    // The header is the start frequency, the 10 kHz step and a divisor of 1, followed by one level
    // per point.
    out.push_back(static_cast<std::uint8_t>(kSweepStep));
    out.push_back(1);
    const std::uint16_t n = blockCount(i, s.low, s.high);
    for (std::uint16_t k = 0; k < n; ++k)
        out.push_back(radio.spectrumLevel(wireA, wireB, start + kSweepStep * k, kSweepStep, 0));
    return Reply{47, out};
}

Reply AnalogRf::analysisBlock(const Spectrum& s) const {
    int wireA = 0, wireB = 0;
    relaysToWires(s.relayA, s.relayB, wireA, wireB);
    const RadioModel radio(line_);
    Board::Bytes out;
    putU32(out, s.low);
    out.push_back(s.step);
    out.push_back(s.divisor);
    // The analysis uses the set-up's own step and divisor and sends at most 1,024 points.
    const std::uint16_t points = std::min<std::uint16_t>(s.points, kBlockPoints);
    for (std::uint16_t k = 0; k < points; ++k)
        out.push_back(radio.spectrumLevel(wireA, wireB, s.low + double(s.step) * k, s.step, 1));
    return Reply{47, out};
}

std::optional<Reply> AnalogRf::onFrequency(std::uint8_t code, Board::Data data) {
    Spectrum s;
    {
        std::lock_guard lock(mutex_);
        s = spectrum_;
    }
    const std::uint32_t freq = be(data, 0, 4);
    int wireA = 0, wireB = 0;
    // be has already zero-filled a short frame; such a frame, like unmapped relays, gets the
    // single zero byte.
    if (data.size() < 4 || !relaysToWires(s.relayA, s.relayB, wireA, wireB)) return Reply{code, {0}};
    const RadioModel radio(line_);
    Board::Bytes out;
    putU32(out, freq);
    out.push_back(s.step);
    out.push_back(s.divisor);
    for (unsigned k = 0; k < 3; ++k)
        out.push_back(radio.spectrumLevel(wireA, wireB, freq + double(s.step) * k, s.step, 1));
    return Reply{code, out};
}

std::optional<Reply> AnalogRf::onBlock(std::uint8_t code, Board::Data data) {
    Spectrum s;
    {
        std::lock_guard lock(mutex_);
        s = spectrum_;
    }
    const std::uint32_t freq = be(data, 0, 4);
    // In analysis mode only frequency 0 or low gets the block. Otherwise the frequency must equal
    // a block's start, such as 10,270 for block 1 of the whole band. This works even for skipped
    // blocks or a stopped sweep.
    if (s.flags & 0x20) {
        if (freq == 0 || freq == s.low) return analysisBlock(s);
        return Reply{code, {0}};
    }
    const unsigned total = blockTotal(s.low, s.high);
    for (unsigned i = 0; i < total; ++i)
        if (blockStart(i, s.low) == freq) return sweepBlock(s, i);
    return Reply{code, {0}};
}

std::optional<Reply> AnalogRf::onLevelSetup(std::uint8_t code, Board::Data data) {
    // A query, or a line set-up on relays that name no pair, answers the set-up in force; the antenna
    // input needs no pair.
    int wireA = 0, wireB = 0;
    // A pair needs both wires to be non-zero; bit 0x20 (the antenna) lets the set-up through
    // without one.
    const bool pair = data.size() >= 9 && relaysToWires(data[1], data[2], wireA, wireB) && wireA != 0 && wireB != 0;
    if (data.size() < 9 || (!pair && !(data[0] & 0x20))) return Reply{code, board_.state(code)};
    Board::Bytes setup(data.begin(), data.end());
    board_.setState(code, setup);
    {
        std::lock_guard lock(mutex_);
        level_ = setup;
        levelDue_ = Clock::now() + std::chrono::milliseconds(kLevelReportMs);
    }
    wake_.notify_all();
    return Reply{code, setup};
}

Reply AnalogRf::levelReport(std::uint8_t flags, std::uint8_t relayA, std::uint8_t relayB) {
    int wireA = 0, wireB = 0;
    relaysToWires(relayA, relayB, wireA, wireB);
    const RadioModel radio(line_);
    const bool antenna = flags & 0x20;
    // Example: set-up flags 0x30 give report flags 0x38. Each sample is a zero byte followed by
    // the level, and levelTick_ advances once per sample.
    Board::Bytes out{static_cast<std::uint8_t>((flags & 0xB2) | 0x08), relayA, relayB};
    for (unsigned k = 0; k < kLevelSamples; ++k) {
        out.push_back(0);
        out.push_back(radio.rfLevel(wireA, wireB, antenna, levelTick_++));
    }
    return Reply{55, out};
}

void AnalogRf::timerLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const Clock::time_point now = Clock::now();
        std::vector<Reply> out;
        // Each pass sends at most one spectrum frame and one level report, then loops again
        // without waiting.
        const bool spectrumRuns = nextBlock_ < sweepBlocks_ || analysing_;
        if (spectrumRuns && now >= spectrumDue_) {
            if (analysing_) {
                out.push_back(analysisBlock(spectrum_));
                spectrumDue_ = now + std::chrono::milliseconds(gapMs(300, 500));
            } else if (skip_ & (1u << nextBlock_)) {
                skip_ &= ~(1u << nextBlock_++);
            } else {
                out.push_back(sweepBlock(spectrum_, nextBlock_++));
                spectrumDue_ = now + std::chrono::milliseconds(gapMs(gapMin_, gapMax_));
            }
        }
        const bool levelRuns = level_.size() >= 9 && (level_[0] & 0x10);
        if (levelRuns && now >= levelDue_) {
            out.push_back(levelReport(level_[0], level_[1], level_[2]));
            levelDue_ = now + std::chrono::milliseconds(kLevelReportMs);
        }
        if (!out.empty()) {
            // Pushes with the lock released, using copies of push_ and the run; a block pushed
            // after a newer set-up is not counted.
            const Push push = push_;
            const std::uint64_t run = spectrumRun_;
            lock.unlock();
            for (const Reply& r : out)
                if (push && push(r) && r.code == 47) {
                    std::lock_guard count(mutex_);
                    if (run == spectrumRun_) ++blocksSent_;
                }
            lock.lock();
            continue;
        }
        // Waits until the earliest due time of whatever is running, at most one second; set-ups
        // and the destructor cut the wait short by notifying.
        Clock::time_point next = now + std::chrono::seconds(1);
        if (nextBlock_ < sweepBlocks_ || analysing_) next = std::min(next, spectrumDue_);
        if (level_.size() >= 9 && (level_[0] & 0x10)) next = std::min(next, levelDue_);
        wake_.wait_until(lock, next);
    }
}

} // namespace sim

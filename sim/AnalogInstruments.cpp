/*
 * Simulates the analog board's DMM, relay pair, FDR sweep and calibration functions on top of a
 * Board and a LineModel. install binds the handlers and seeds board state. Each handler runs under
 * mutex_, updates the shared relay and function state and returns an immediate reply; sweep
 * results and calibration progress are queued as pending replies tagged with a group. A timer
 * thread started by the constructor sends each pending reply through the push callback once it
 * falls due, and a new request cancels its older group.
 */
#include "sim/AnalogInstruments.h"

#include "sim/BalanceProfile.h"
#include "sim/FdrBridge.h"
#include "sim/RelayMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sim {

namespace {

constexpr std::uint8_t kSweepStart = 208;
constexpr std::uint8_t kDmmCalibration = 6;

bool twisted(int a, int b) {
    if (a > b) std::swap(a, b);
    return (a == 1 && b == 2) || (a == 3 && b == 6) || (a == 4 && b == 5) || (a == 7 && b == 8);
}

// The reference leads 11 and 12 are bonded to earth in the simulated line.
int lineWire(int wire) {
    return wire >= 11 ? LineModel::kEarth : wire;
}

unsigned be16(Board::Data data, std::size_t offset) {
    // Reads two bytes big-endian, or gives 0 when the data ends before offset + 1.
    return offset + 1 < data.size() ? (data[offset] << 8u) | data[offset + 1] : 0u;
}

bool samePair(int a, int b, int x, int y) {
    return (a == x && b == y) || (a == y && b == x);
}

} // namespace

AnalogInstruments::AnalogInstruments(Board& board, const LineModel& line) : board_(board), line_(line) {
    // The timer runs from construction; replies falling due before setPush are dropped, since the
    // loop sends only when a push callback is set.
    timer_ = std::thread([this] { timerLoop(); });
}

AnalogInstruments::~AnalogInstruments() {
    {
        std::lock_guard lock(mutex_);
        // stopping_ is set under the lock so the timer loop cannot miss it between its check and
        // its wait.
        stopping_ = true;
    }
    wake_.notify_all();
    timer_.join();
}

void AnalogInstruments::install() {
    using namespace std::placeholders;
    for (std::uint8_t code : {20, 21})
        board_.setHandler(code, std::bind(&AnalogInstruments::onPair, this, _1, _2));
    for (std::uint8_t code : {28, 29})
        board_.setHandler(code, std::bind(&AnalogInstruments::onDmm, this, _1, _2));
    for (std::uint8_t code : {48, 49})
        board_.setHandler(code, std::bind(&AnalogInstruments::onSweep, this, _1, _2));
    for (std::uint8_t code : {72, 73})
        board_.setHandler(code, std::bind(&AnalogInstruments::onCalibration, this, _1, _2));
    board_.setHandler(70, std::bind(&AnalogInstruments::onBlockWrite, this, _1, _2));
    board_.setHandler(71, std::bind(&AnalogInstruments::onBlockRead, this, _1, _2));
    // Sense lines: no antenna (250), no plugs, and current-sense status 0xFF (no matrix fault).
    board_.setState(23, {0, 250, 0, 0, 0, 0, 0, 0, 0xFF});
    Board::Bytes status(16, 0);
    status[0] = 90;
    status[1] = 165;
    board_.setState(75, status);
}

void AnalogInstruments::setPush(Push push) {
    std::lock_guard lock(mutex_);
    push_ = std::move(push);
}

void AnalogInstruments::setGeneration(std::uint8_t generation) {
    std::lock_guard lock(mutex_);
    generation_ = generation;
}

void AnalogInstruments::setPlusHardware(bool plus) {
    std::lock_guard lock(mutex_);
    plusHardware_ = plus;
}

void AnalogInstruments::setCalibrationLoadInserted(bool on) {
    std::lock_guard lock(mutex_);
    loadInserted_ = on;
}

void AnalogInstruments::setFdrNoise(double sigma) {
    std::lock_guard lock(mutex_);
    // A negative sigma is clamped to 0, which turns the noise off, because sweepHalves adds noise
    // only when the deviation is above 0.
    noise_ = std::normal_distribution<double>(0.0, std::max(sigma, 0.0));
}

void AnalogInstruments::setOptionalCalibrationBlocks(bool present) {
    std::lock_guard lock(mutex_);
    optionalBlocks_ = present;
}

void AnalogInstruments::setResultDelayMs(unsigned ms) {
    std::lock_guard lock(mutex_);
    resultDelayMs_ = ms;
}

void AnalogInstruments::setCalibrationStepMs(unsigned ms) {
    std::lock_guard lock(mutex_);
    calibrationStepMs_ = ms;
}

std::array<std::uint8_t, 2> AnalogInstruments::relays() const {
    std::lock_guard lock(mutex_);
    return relays_;
}

void AnalogInstruments::setRelays(std::uint8_t primary, std::uint8_t secondary) {
    std::lock_guard lock(mutex_);
    relays_ = {primary, secondary};
}

std::size_t AnalogInstruments::sweepsStarted() const {
    std::lock_guard lock(mutex_);
    return sweepsStarted_;
}

std::optional<Reply> AnalogInstruments::onPair(std::uint8_t code, Board::Data data) {
    std::lock_guard lock(mutex_);
    // Only code 20 with at least two bytes sets the relays; code 21 and short data just report
    // them.
    if (code == 20 && data.size() >= 2) relays_ = {data[0], data[1]};
    return Reply{code, {relays_[0], relays_[1]}};
}

std::optional<Reply> AnalogInstruments::onDmm(std::uint8_t code, Board::Data data) {
    std::lock_guard lock(mutex_);
    // Code 28 sets the function byte and, with three or more bytes, the relays; code 29 keeps both
    // and only reads.
    if (code == 28 && !data.empty()) {
        functionByte_ = data[0];
        if (data.size() >= 3) relays_ = {data[1], data[2]};
    }
    dmmRequests_.push_back({code, functionByte_, relays_});
    // The log keeps the newest kDmmRequestLimit requests, dropping the oldest.
    if (dmmRequests_.size() > kDmmRequestLimit) dmmRequests_.pop_front();
    return Reply{code, dmmReply()};
}

std::vector<DmmRequest> AnalogInstruments::dmmRequests() const {
    std::lock_guard lock(mutex_);
    return {dmmRequests_.begin(), dmmRequests_.end()};
}

std::vector<std::uint8_t> AnalogInstruments::dmmReadsOn(std::uint8_t relayA, std::uint8_t relayB) const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint8_t> functions;
    for (const DmmRequest& r : dmmRequests_)
        if (r.code == 29 && (r.functionByte & 0x80) && r.relays[0] == relayA && r.relays[1] == relayB)
            functions.push_back(r.functionByte & 0x38);
    return functions;
}

void AnalogInstruments::clearDmmRequests() {
    std::lock_guard lock(mutex_);
    dmmRequests_.clear();
}

Board::Bytes AnalogInstruments::dmmReply() const {
    // Seven bytes: function, word high, word low, sign, both relays, generation. With the DMM off
    // the first four stay zero.
    Board::Bytes out{0, 0, 0, 0, relays_[0], relays_[1], generation_};
    if (!(functionByte_ & 0x80)) return out; // DMM off: no measurement
    const std::uint8_t function = functionByte_ & 0x38;
    // Bits 3-5 select the function and bits 0-2 the range: 0xC9 gives function 0x08 and range 1.
    const std::uint8_t range = functionByte_ & 0x07;
    int a = 0, b = 0;
    PairState s;
    if (relaysToWires(relays_[0], relays_[1], a, b)) {
        // When the relays do not map, or either wire is 0, s keeps its default state.
        if (a != 0 && b != 0 && a == b) {
            s.res = 0; // one wire on both sides: a short
        } else if (a != 0 && b != 0) {
            s = line_.pair(lineWire(a), lineWire(b));
        }
    }
    double value = 0;
    switch (function) {
    case AnalogPhysics::VDC:
        value = s.vdc;
        break;
    case AnalogPhysics::VAC:
        value = s.vac;
        break;
    case AnalogPhysics::RES:
        value = s.res;
        break;
    case AnalogPhysics::CAP:
        value = s.cap;
        break;
    case AnalogPhysics::IDC:
        value = s.idc;
        break;
    case AnalogPhysics::IAC:
        value = s.iac;
        break;
    default:
        break;
    }
    const auto word = AnalogPhysics::dmmWord(function, range, value, plusHardware_, generation_);
    // Bit 6 is cleared in the echoed function byte: 0xC9 goes back as 0x89.
    out[0] = functionByte_ & 0xBF;
    out[1] = static_cast<std::uint8_t>(word.raw >> 8);
    out[2] = static_cast<std::uint8_t>(word.raw);
    out[3] = word.negative ? 0x20 : 0x00;
    return out;
}

AnalogPhysics::Complex AnalogInstruments::gammaAt(int a, int b, double hertz, bool capacitancePoint) const {
    // With the calibration load inserted, these three cases override the line model; other pairs
    // fall through.
    if (loadInserted_) {
        if (samePair(a, b, 1, 8)) return {1.0, 0.0};
        if (a == 1 && b == 1) return {-1.0, 0.0};
        if (samePair(a, b, 4, 5)) return {0.0, 0.0};
    }
    // A missing wire reflects like an open end (+1), and one wire on both sides like a short (-1).
    if (a == 0 || b == 0) return {1.0, 0.0};
    if (a == b) return {-1.0, 0.0};
    // The four-point sweep reads capacitance: its gamma comes from the pair's capacitance alone,
    // without echoes.
    if (capacitancePoint)
        return AnalogPhysics::capacitorGamma(line_.pair(lineWire(a), lineWire(b)).cap, hertz);
    std::vector<AnalogPhysics::Echo> echoes;
    for (const Reflection& r : line_.reflections()) {
        if (!samePair(a, b, r.wireA, r.wireB)) continue;
        // Each matching echo has amplitude 10^(level/20), signed by kind. A tap at level -6 gives
        // about -0.5 x 0.501 = -0.25; kinds other than short and tap are positive.
        const double sign = r.kind == "short" ? -1.0 : r.kind == "tap" ? -0.5 : 1.0;
        echoes.push_back({r.distance, sign * std::pow(10.0, r.level / 20.0)});
    }
    // The second argument to lineGamma is 100 for the twisted pairs and 180 for any other pair.
    return AnalogPhysics::lineGamma(hertz, twisted(a, b) ? 100.0 : 180.0, echoes);
}

std::pair<Board::Bytes, Board::Bytes> AnalogInstruments::sweepHalves(unsigned start, unsigned step,
                                                                     unsigned points) {
    int a = 0, b = 0;
    relaysToWires(relays_[0], relays_[1], a, b);
    Board::Bytes real(points), imaginary(points);
    // The full sweep's samples carry the receiver's noise; the short sweeps are averaged by the board.
    const bool noisy = points == AnalogPhysics::kCalibrationBlock;
    for (unsigned k = 0; k < points; ++k) {
        const double hertz = AnalogPhysics::pointHertz(start, step, k);
        AnalogPhysics::Complex m = FdrBridge::reading(gammaAt(a, b, hertz, points == 4), hertz);
        if (noisy && noise_.stddev() > 0.0) m += AnalogPhysics::Complex(noise_(noiseSource_), noise_(noiseSource_));
        real[k] = AnalogPhysics::sampleByte(m.real());
        imaginary[k] = AnalogPhysics::sampleByte(m.imag());
    }
    return {std::move(real), std::move(imaginary)};
}

std::optional<Reply> AnalogInstruments::onSweep(std::uint8_t code, Board::Data data) {
    std::lock_guard lock(mutex_);
    // A set-up needs nine bytes: byte 0 is the start command, 1-2 the relays, 3 the step, 5-6 the
    // start and 7-8 the stop, both big-endian. Shorter data or code 49 only gets the stored set-up
    // back.
    if (code == 48 && data.size() >= 9) {
        std::copy_n(data.begin(), 9, sweep_.begin());
        relays_ = {data[1], data[2]};
        // A new set-up ends the sweep before it: its results are never sent.
        cancel(sweepGroup_);
        const unsigned step = data[3];
        const unsigned start = be16(data, 5);
        const unsigned stop = be16(data, 7);
        // The relays are stored and the old sweep cancelled even when this set-up does not start a
        // sweep.
        if (data[0] == kSweepStart && step != 0 && stop >= start) {
            const unsigned count = (stop - start) / step + 1;
            // Start 100, stop 1100, step 1 gives a count of 1001 and 1024 points. Step 10 over
            // 0-990 gives 100 and 128 points. Any count below 100 gives 4 points.
            const unsigned points = count >= 1000 ? 1024 : count >= 100 ? 128 : 4;
            sweepGroup_ = nextGroup_++;
            ++sweepsStarted_;
            int a = 0, b = 0;
            // The balance profile is used only when the point count equals kProfilePoints, the
            // relays map to wires, and it returns replies; otherwise the two halves are computed
            // here.
            const auto balance =
                points == BalanceProfile::kProfilePoints && relaysToWires(relays_[0], relays_[1], a, b)
                    ? BalanceProfile::replies(line_, lineWire(a), lineWire(b), start, step)
                    : std::nullopt;
            if (balance) {
                for (const Reply& r : *balance)
                    schedule(resultDelayMs_, sweepGroup_, r);
            } else {
                auto halves = sweepHalves(start, step, points);
                // Both halves share one delay; the real half is queued first, so the timer sends
                // it first.
                schedule(resultDelayMs_, sweepGroup_, Reply{50, std::move(halves.first)});
                schedule(resultDelayMs_, sweepGroup_, Reply{58, std::move(halves.second)});
            }
        }
    }
    return Reply{code, Board::Bytes(sweep_.begin(), sweep_.end())};
}

std::optional<Reply> AnalogInstruments::onBlockWrite(std::uint8_t code, Board::Data data) {
    std::lock_guard lock(mutex_);
    const std::uint8_t index = data.empty() ? 0 : data[0];
    if (data.size() > 1) {
        Board::Bytes block(data.begin() + 1, data.end());
        // The block is padded with zeros or cut to kCalibrationBlock bytes; an index alone stores
        // nothing but is still acknowledged.
        block.resize(AnalogPhysics::kCalibrationBlock, 0);
        blocks_[index] = std::move(block);
    }
    return Reply{code, {index, 0}};
}

std::optional<Reply> AnalogInstruments::onBlockRead(std::uint8_t code, Board::Data data) {
    std::lock_guard lock(mutex_);
    const std::uint8_t index = data.empty() ? 0 : data[0];
    Board::Bytes block;
    // A stored block wins. Otherwise blocks 6-11 read erased when the optional blocks are absent,
    // 0-11 return factory data, and 12 and above read erased.
    if (const auto it = blocks_.find(index); it != blocks_.end()) {
        block = it->second;
    } else if (index >= 6 && index < 12 && !optionalBlocks_) {
        block.assign(AnalogPhysics::kCalibrationBlock, 0xFF);
    } else if (index < 12) {
        block = AnalogPhysics::factoryCalibrationBlock(index);
    } else {
        block.assign(AnalogPhysics::kCalibrationBlock, 0xFF);
    }
    block.insert(block.begin(), index);
    return Reply{code, block};
}

std::optional<Reply> AnalogInstruments::onCalibration(std::uint8_t code, Board::Data data) {
    std::lock_guard lock(mutex_);
    // A request with at least four bytes cancels any pending progress before it is examined.
    if (code == 72 && data.size() >= 4) {
        const std::array<std::uint8_t, 4> asked{data[0], data[1], data[2], data[3]};
        cancel(calibrationGroup_);
        if (asked == std::array<std::uint8_t, 4>{kDmmCalibration, 1, 0, 0}) {
            // Started: four stages, progress every step, then complete.
            calibration_ = {kDmmCalibration, 1, 0, 4};
            calibrationGroup_ = nextGroup_++;
            // With a 200 ms step, progress 1-4 arrives at 200, 400, 600 and 800 ms, and completion
            // at 1000 ms.
            for (std::uint8_t k = 1; k <= 4; ++k)
                schedule(calibrationStepMs_ * k, calibrationGroup_, Reply{73, {kDmmCalibration, 2, k, 4}});
            schedule(calibrationStepMs_ * 5, calibrationGroup_, Reply{73, {kDmmCalibration, 3, 4, 4}});
        } else {
            calibration_ = asked; // the halt (6, 3, 0, 0) and anything else: echoed
        }
    }
    // Code 73, and code 72 with short data, report the current state, which the timer advances as
    // progress replies go out.
    return Reply{code, Board::Bytes(calibration_.begin(), calibration_.end())};
}

void AnalogInstruments::schedule(unsigned delayMs, std::uint64_t group, Reply reply) {
    // Callers hold mutex_; the notify makes the timer recompute its earliest wait.
    pending_.push_back(
        {std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs), group, std::move(reply)});
    wake_.notify_all();
}

void AnalogInstruments::cancel(std::uint64_t group) {
    if (group == 0) return;
    std::erase_if(pending_, [group](const Pending& p) { return p.group == group; });
}

void AnalogInstruments::timerLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (pending_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // Earliest first; equal times keep their order (real half before imaginary half).
        const auto next = std::min_element(pending_.begin(), pending_.end(),
                                           [](const Pending& x, const Pending& y) { return x.due < y.due; });
        if (std::chrono::steady_clock::now() < next->due) {
            // Any wake before the due time, from a newer schedule or a spurious one, loops back to
            // find the earliest item again.
            wake_.wait_until(lock, next->due);
            continue;
        }
        const Pending item = *next;
        pending_.erase(next);
        // Only progress from the live calibration group updates calibration_, so a code 73 query
        // sees the last stage sent.
        if (item.group == calibrationGroup_ && item.reply.code == 73)
            std::copy_n(item.reply.data.begin(), 4, calibration_.begin());
        // push_ is copied so the callback can run unlocked, letting handlers and setters take the
        // mutex meanwhile.
        Push push = push_;
        lock.unlock();
        if (push) push(item.reply);
        lock.lock();
    }
}

} // namespace sim

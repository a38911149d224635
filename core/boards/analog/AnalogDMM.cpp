#include "core/boards/analog/AnalogDMM.h"

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRSweep.h"
#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/FDRSweepConfig.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/codecs/DmmDecoder.h"
#include "core/codecs/DmmRanging.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/model/WorkerThread.h"

#include <cfloat>

AnalogDMM::AnalogDMM(FramedComm& link, WirePairSelection& selection, AnalogFDRSweep& sweep, AnalogFDR& fdr,
                     const FDRSweepConfig& sweepConfig)
    : BoardFeature(link, AnalogPbxComm::kAnalogBoard), selection_(selection), sweep_(sweep), fdr_(fdr),
      sweepConfig_(sweepConfig) {
    listen({kSet, kQuery});
}

AnalogDMM::~AnalogDMM() {
    stopListening();
}

AnalogDMM::Worker AnalogDMM::workerOf(WorkerThread& worker) {
    return {worker, &worker.stopEvent()};
}

AnalogDMMReading& AnalogDMM::reading(std::uint8_t function) {
    const std::size_t index = function / 8u;
    return readings_[index < readings_.size() ? index : 0];
}

int AnalogDMM::setReading(std::uint16_t value, std::uint8_t function, std::uint8_t flags, std::uint8_t range,
                          int notifyObservers) {
    const Reading next{value, function, flags, range};
    bool changed;
    {
        std::lock_guard lock(mutex_);
        changed = current_ != next;
        current_ = next;
    }
    if (flags & dmm::kAllFunctions) {
        for (AnalogDMMReading& r : readings_)
            r.set(value, flags, range, 1);
    } else if (function / 8u < readings_.size()) {
        readings_[function / 8u].set(value, flags, range, 1);
    }
    if (changed && notifyObservers) notify(0);
    return changed ? 1 : 0;
}

AnalogDMM::Reading AnalogDMM::getReading() const {
    std::lock_guard lock(mutex_);
    return current_;
}

int AnalogDMM::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest q = makeRequest(kQuery);
    return q.run(*this, tries, cancel, kTimeoutMs);
}

int AnalogDMM::write(std::uint8_t functionByte, std::uint32_t tries, plat::Event* cancel) {
    std::uint8_t primary, secondary;
    selection_.getPair(primary, secondary);
    std::uint8_t rp = primary, rs = secondary;
    if (!WirePairSelection::toRelay(rp, rs)) return 0;
    BoardRequest set = makeRequest(kSet, {functionByte, rp, rs}, [this, functionByte, primary, secondary] {
        const Reading r = getReading();
        std::uint8_t p, s;
        selection_.getPair(p, s);
        return r.function == (functionByte & dmm::kFunctionMask) &&
               r.range == (functionByte & dmm::kRangeMask) && p == primary && s == secondary;
    });
    return set.run(*this, tries, cancel, kTimeoutMs);
}

void AnalogDMM::sendFunction(std::uint8_t functionByte, std::uint8_t primary, std::uint8_t secondary) {
    std::uint8_t rp = primary, rs = secondary;
    if (!WirePairSelection::toRelay(rp, rs)) rp = rs = 0;
    sendCommand(kSet, {functionByte, rp, rs});
}

int AnalogDMM::select(bool onPair, std::uint8_t primary, std::uint8_t secondary, std::uint8_t function,
                      std::uint8_t range, StopCheck& worker, int matchRange) {
    for (;;) {
        const Reading r = getReading();
        const bool rangeDiffers = matchRange && range != kAnyRange && r.range != range;
        if (r.function == function && !rangeDiffers && !(r.flags & dmm::kPending)) return 1;
        if (!onPair) selection_.getPair(primary, secondary);
        sendFunction(static_cast<std::uint8_t>(function | range | dmm::kMeasure), primary, secondary);
        if (function == dmm::kCAP && worker.shouldStop(DmmRanging::capSelectSettleMs(range))) return 0;
        if (worker.shouldStop(kSelectWaitMs)) return 0;
    }
}

int AnalogDMM::selectFunction(std::uint8_t function, std::uint8_t range, StopCheck& worker, int matchRange) {
    return select(false, 0, 0, function, range, worker, matchRange);
}

int AnalogDMM::selectFunctionOnPair(std::uint8_t primary, std::uint8_t secondary, std::uint8_t function,
                                    std::uint8_t range, StopCheck& worker, int matchRange) {
    return select(true, primary, secondary, function, range, worker, matchRange);
}

int AnalogDMM::measure(std::uint8_t function, std::uint8_t primary, std::uint8_t secondary, Worker worker,
                       std::uint16_t& value, std::uint8_t& flags, std::uint8_t& range, bool autoRange) {
    const std::uint8_t startRange = autoRange ? DmmRanging::autoStartRange(function) : range;
    if (directPair_.load()) {
        if (!selectFunctionOnPair(primary, secondary, function, startRange, worker.waits, 1)) return 0;
    } else {
        const std::uint32_t settle = function == dmm::kCAP ? kCapSyncSettleMs : 0;
        if (!selection_.syncPair(primary, secondary, worker.waits, settle)) return 0;
        if (!selectFunction(function, startRange, worker.waits, 1)) return 0;
    }
    AnalogDMMReading& mine = reading(function);
    mine.set(0, dmm::kPending, 0, 0);
    const int retries = DmmRanging::errorRetries(function);
    const std::uint32_t poll = DmmRanging::pollMs(function, settling_.load());
    int errors = 0;
    bool stepped = false;
    for (;;) {
        if (worker.waits.shouldStop(0)) return 0;
        AnalogDMMReading::Value r = mine.get();
        if (r.flags & dmm::kPending) {
            sendCommand(kQuery, {});
        } else {
            if (r.flags & dmm::kError) {
                if (++errors < retries) {
                    sendCommand(kQuery, {});
                    if (worker.waits.shouldStop(poll)) return 0;
                    continue;
                }
                r.flags = static_cast<std::uint8_t>((r.flags & 0xEB) | dmm::kOverRange);
                mine.set(r.value, r.flags, r.range, 1);
            }
            const DmmRangeStep step =
                autoRange ? DmmRanging::next(function, r.range, r.value, r.flags, stepped) : DmmRangeStep{};
            if (step.end) {
                value = r.value;
                flags = r.flags;
                range = r.range;
                return 1;
            }
            stepped = step.stepped;
            if (!selectFunction(function, step.range, worker.waits, 1)) return 0;
            mine.set(0, dmm::kPending, 0, 0);
        }
        if (worker.waits.shouldStop(poll)) return 0;
    }
}

int AnalogDMM::measureCAP(std::uint8_t primary, std::uint8_t secondary, Worker worker, std::uint16_t& value,
                          std::uint8_t& flags, std::uint8_t& range, bool autoRange) {
    if (CapacitanceByDmm.get() != 0)
        return measure(dmm::kCAP, primary, secondary, worker, value, flags, range, autoRange);
    return measureCAPByFDR(primary, secondary, worker, value, flags, range, autoRange);
}

int AnalogDMM::measureCAPByFDR(std::uint8_t primary, std::uint8_t secondary, Worker worker,
                               std::uint16_t& value, std::uint8_t& flags, std::uint8_t& range,
                               bool autoRange) {
    // The point index is kept at 1 or more so the start below never wraps under the range's start.
    const std::size_t n = AnalogFDR::capacitancePointIndex(FdrCapacitancePoint.get());
    const std::uint32_t wait = DmmRanging::pollMs(dmm::kCAP, settling_.load());
    for (;;) {
        reading(dmm::kCAP).set(0, dmm::kPending, 0, 0);
        FdrCapacitance.set(DBL_MAX, 0);
        const FdrRangeSettings s = sweepConfig_.getShort();
        // Four points with point 1 at the wanted frequency: stop = old start + step x (n + 2).
        const auto start = static_cast<std::uint16_t>(s.start + s.step * (n - 1));
        const auto stop = static_cast<std::uint16_t>(s.start + s.step * (n + 2));
        if (!sweep_.write(AnalogFDRSweep::kSweep, primary, secondary, start, stop, s.step, kFdrDwell,
                          BoardCommand::kNoLimit, worker.cancel))
            return 0;
        bool got = false;
        for (int i = 0; i < kFdrWaits && !got; ++i) {
            if (worker.waits.shouldStop(wait)) return 0;
            got = FdrCapacitance.get() != DBL_MAX;
        }
        if (got) break;
    }
    const DmmReadingValue r =
        DmmRanging::capacitanceReading(FdrCapacitance.get(), autoRange, range, generation_.load());
    setReading(r.value, dmm::kCAP, r.flags, r.range, 1);
    value = r.value;
    flags = r.flags;
    range = r.range;
    return 1;
}

int AnalogDMM::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kSet && code != kQuery) || length < 4 || data == nullptr) return 0;
    const DmmDecoded d = decodeDmmMeasurement(data, length, selection_.plusHW() != 0, generation_.load());
    if (!d.accepted) return 0;
    const bool held = ReplyHold.get() != 0;
    if (length > 5) {
        std::uint8_t p = data[4], s = data[5];
        if (!WirePairSelection::fromRelay(p, s)) return 0;
        if (!held) selection_.setPair(p, s, 1);
    }
    if (length > 6 && data[6] != 0 && data[6] != generation_.load()) generation_.store(data[6]);
    // While the pair is being moved by the knob, readings are not taken; the frame is still a good one
    // and is consumed as such.
    if (held) return 1;
    setReading(d.value, d.function, d.flags, d.range, 1);
    signalWaiters(0);
    return 1;
}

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

AnalogDMMReading& AnalogDMM::reading(DmmFunction function) {
    return readings_[dmm::isMeasured(function) ? dmm::indexOf(function) : 0];
}

int AnalogDMM::setReading(const DmmReading& next, int notifyObservers) {
    // A pending reading asks for the function to be selected again: what a reply reported no longer counts.
    if (next.flags & dmm::kPending) reported_.store(0);
    bool changed;
    {
        std::lock_guard lock(mutex_);
        changed = current_ != next;
        current_ = next;
    }
    if (next.flags & dmm::kAllFunctions) {
        for (AnalogDMMReading& r : readings_)
            r.set(next, 1);
    } else if (dmm::isMeasured(next.function)) {
        reading(next.function).set(next, 1);
    }
    if (changed && notifyObservers) notify(0);
    return changed ? 1 : 0;
}

DmmReading AnalogDMM::getReading() const {
    std::lock_guard lock(mutex_);
    return current_;
}

int AnalogDMM::query(std::uint32_t tries, plat::Event* cancel) {
    std::uint8_t rp, rs;
    selection_.getPair(rp, rs);
    if (!WirePairSelection::toRelay(rp, rs)) rp = rs = 0;
    BoardRequest q = makeRequest(kQuery);
    q.setSender(noting(kQuery, {}, rp, rs));
    return q.run(*this, tries, cancel, kTimeoutMs);
}

int AnalogDMM::write(DmmFunction function, std::uint8_t range, std::uint32_t tries, plat::Event* cancel) {
    return writeByte(dmm::functionByte(function, range), tries, cancel);
}

int AnalogDMM::writeOff(std::uint32_t tries, plat::Event* cancel) {
    return writeByte(0, tries, cancel);
}

int AnalogDMM::writeByte(std::uint8_t functionByte, std::uint32_t tries, plat::Event* cancel) {
    std::uint8_t primary, secondary;
    selection_.wantedPair(primary, secondary);
    std::uint8_t rp = primary, rs = secondary;
    if (!WirePairSelection::toRelay(rp, rs)) return 0;
    const DmmFunction function = dmm::functionOfBoardCode(functionByte);
    const std::uint8_t range = functionByte & dmm::kRangeMask;
    noteAsked(functionByte, primary, secondary);
    BoardRequest set = makeRequest(kSet, {functionByte, rp, rs}, [this, function, range, primary, secondary] {
        // The stored reading answers as it stands (a "no measurement" reading answers the DMM off); a
        // reply whose value waits for its confirmation answers by its function byte.
        const DmmReading r = getReading();
        const bool stored = r.function == function && r.range == range;
        std::uint8_t p, s;
        selection_.getPair(p, s);
        return (stored || reports(function, range, true)) && p == primary && s == secondary;
    });
    set.setSender(noting(kSet, {functionByte, rp, rs}, rp, rs));
    return set.run(*this, tries, cancel, kTimeoutMs);
}

BoardRequest::Sender AnalogDMM::noting(std::uint8_t command, std::vector<std::uint8_t> data,
                                       std::uint8_t relayPrimary, std::uint8_t relaySecondary) {
    return [this, command, data = std::move(data), relayPrimary, relaySecondary] {
        requests_.sent(requestOf(command, relayPrimary, relaySecondary));
        return sendCommand(command, data);
    };
}

DmmRequestLog::Request AnalogDMM::requestOf(std::uint8_t command, std::uint8_t relayPrimary,
                                            std::uint8_t relaySecondary) const {
    return {command, asked_.load(), relayPrimary, relaySecondary, measurement_.load(), link().now()};
}

void AnalogDMM::sendFunction(std::uint8_t functionByte, std::uint8_t primary, std::uint8_t secondary) {
    std::uint8_t rp = primary, rs = secondary;
    if (!WirePairSelection::toRelay(rp, rs)) {
        rp = rs = 0;
        primary = secondary = 0;
    }
    noteAsked(functionByte, primary, secondary);
    sendMeasurementFrame(requestOf(kSet, rp, rs), {functionByte, rp, rs});
}

void AnalogDMM::noteAsked(std::uint8_t functionByte, std::uint8_t primary, std::uint8_t secondary) {
    asked_.store(kAskedKnown | functionByte);
    selection_.noteAsked(primary, secondary);
}

bool AnalogDMM::echoesAsked(std::uint8_t reply) const {
    return echoes(asked_.load(), reply);
}

bool AnalogDMM::echoes(std::uint16_t asked, std::uint8_t reply) {
    if (!(asked & kAskedKnown)) return true;
    const auto byte = static_cast<std::uint8_t>(asked);
    if (!(byte & dmm::kMeasure)) return !(reply & dmm::kMeasure);
    if (!(reply & dmm::kMeasure) || (reply & dmm::kFunctionMask) != (byte & dmm::kFunctionMask)) return false;
    return (byte & kAnyRange) || (reply & dmm::kRangeMask) == (byte & dmm::kRangeMask);
}

bool AnalogDMM::reports(DmmFunction function, std::uint8_t range, bool matchRange) const {
    const DmmReading r = getReading();
    if (r.function == function && (!matchRange || r.range == range) && !(r.flags & dmm::kPending))
        return true;
    const std::uint16_t reported = reported_.load();
    if (!(reported & kAskedKnown) || !(reported & dmm::kMeasure)) return false;
    const auto byte = static_cast<std::uint8_t>(reported);
    return dmm::functionOfBoardCode(byte) == function && (!matchRange || (byte & dmm::kRangeMask) == range);
}

void AnalogDMM::reportGeneration(std::uint8_t generation) {
    if (generation == 0 || generation == generation_.load()) {
        unconfirmedGeneration_.store(0);
        return;
    }
    if (unconfirmedGeneration_.exchange(generation) == generation) {
        generation_.store(generation);
        unconfirmedGeneration_.store(0);
    }
}

void AnalogDMM::sendMeasurementFrame(const DmmRequestLog::Request& request,
                                     const std::vector<std::uint8_t>& data) {
    requests_.sent(request);
    sendCommand(request.command, data);
    if (unanswered_.fetch_add(1) + 1 == kSilentAfterSends) notify(0);
}

void AnalogDMM::pollReading(std::uint8_t relayPrimary, std::uint8_t relaySecondary) {
    confirmingReads_.store(kConfirmingReads);
    sendMeasurementFrame(requestOf(kQuery, relayPrimary, relaySecondary), {});
}

void AnalogDMM::readAgainToConfirm(const DmmRequestLog::Request& poll) {
    int left = confirmingReads_.load();
    while (left > 0 && !confirmingReads_.compare_exchange_weak(left, left - 1)) {
    }
    if (left <= 0) return;
    DmmRequestLog::Request again = poll;
    again.command = kQuery;
    again.sentAt = link().now();
    sendMeasurementFrame(again, {});
}

int AnalogDMM::select(bool onPair, std::uint8_t primary, std::uint8_t secondary, DmmFunction function,
                      std::uint8_t range, StopCheck& worker, int matchRange) {
    for (;;) {
        if (reports(function, range, matchRange && range != kAnyRange)) return 1;
        if (!onPair) selection_.getPair(primary, secondary);
        sendFunction(dmm::functionByte(function, range), primary, secondary);
        if (function == DmmFunction::Cap && worker.shouldStop(DmmRanging::capSelectSettleMs(range))) return 0;
        if (worker.shouldStop(kSelectWaitMs)) return 0;
    }
}

int AnalogDMM::selectFunction(DmmFunction function, std::uint8_t range, StopCheck& worker, int matchRange) {
    return select(false, 0, 0, function, range, worker, matchRange);
}

int AnalogDMM::selectFunctionOnPair(std::uint8_t primary, std::uint8_t secondary, DmmFunction function,
                                    std::uint8_t range, StopCheck& worker, int matchRange) {
    return select(true, primary, secondary, function, range, worker, matchRange);
}

std::optional<DmmReading> AnalogDMM::measure(DmmFunction function, std::uint8_t primary,
                                             std::uint8_t secondary, Worker worker,
                                             std::optional<std::uint8_t> range) {
    if (!dmm::isMeasured(function)) return {};
    if (function == DmmFunction::Cap && CapacitanceByDmm.get() == 0)
        return measureCapacitanceByFdr(primary, secondary, worker, range);
    return measureByDmm(function, primary, secondary, worker, range);
}

std::optional<DmmReading> AnalogDMM::measureByDmm(DmmFunction function, std::uint8_t primary,
                                                  std::uint8_t secondary, Worker worker,
                                                  std::optional<std::uint8_t> range) {
    // Its replies confirm one another, never those of a measurement before it, and only the replies to
    // its own requests are its readings. Replies that come after the loop has ended are not read again.
    std::uint32_t number = measurements_.fetch_add(1) + 1;
    if (number == 0) number = measurements_.fetch_add(1) + 1; // 0 is no loop
    measurement_.store(number);
    struct EndOfLoop {
        AnalogDMM& dmm;
        ~EndOfLoop() {
            dmm.confirmingReads_.store(0);
            dmm.measurement_.store(0);
        }
    } endOfLoop{*this};
    // The relays its polls find selected.
    std::uint8_t relayPrimary = primary, relaySecondary = secondary;
    if (!WirePairSelection::toRelay(relayPrimary, relaySecondary)) relayPrimary = relaySecondary = 0;
    const bool autoRange = !range.has_value();
    const std::uint8_t startRange = autoRange ? DmmRanging::autoStartRange(function) : *range;
    if (directPair_.load()) {
        if (!selectFunctionOnPair(primary, secondary, function, startRange, worker.waits, 1)) return {};
    } else {
        const std::uint32_t settle = function == DmmFunction::Cap ? kCapSyncSettleMs : 0;
        if (!selection_.syncPair(primary, secondary, worker.waits, settle)) return {};
        if (!selectFunction(function, startRange, worker.waits, 1)) return {};
    }
    AnalogDMMReading& mine = reading(function);
    mine.set(DmmReading::pending(function), 0);
    const int retries = DmmRanging::errorRetries(function);
    const std::uint32_t poll = DmmRanging::pollMs(function, settling_.load());
    int errors = 0;
    bool stepped = false;
    for (;;) {
        if (worker.waits.shouldStop(0)) return {};
        DmmReading r = mine.get();
        if (r.flags & dmm::kPending) {
            pollReading(relayPrimary, relaySecondary);
        } else {
            if (r.flags & dmm::kError) {
                if (++errors < retries) {
                    pollReading(relayPrimary, relaySecondary);
                    if (worker.waits.shouldStop(poll)) return {};
                    continue;
                }
                r.flags = static_cast<std::uint8_t>((r.flags & 0xEB) | dmm::kOverRange);
                mine.set(r, 1);
            }
            const DmmRangeStep step = autoRange ? DmmRanging::next(r, stepped) : DmmRangeStep{};
            if (step.end) return r;
            stepped = step.stepped;
            if (!selectFunction(function, step.range, worker.waits, 1)) return {};
            mine.set(DmmReading::pending(function), 0);
        }
        if (worker.waits.shouldStop(poll)) return {};
    }
}

std::optional<DmmReading> AnalogDMM::measureCapacitanceByFdr(std::uint8_t primary, std::uint8_t secondary,
                                                             Worker worker,
                                                             std::optional<std::uint8_t> range) {
    // The point index is kept at 1 or more so the start below never wraps under the range's start.
    const std::size_t n = AnalogFDR::capacitancePointIndex(FdrCapacitancePoint.get());
    const std::uint32_t wait = DmmRanging::pollMs(DmmFunction::Cap, settling_.load());
    std::optional<double> farads;
    while (!farads) {
        reading(DmmFunction::Cap).set(DmmReading::pending(DmmFunction::Cap), 0);
        fdr_.clearCapacitance();
        const FdrRangeSettings s = sweepConfig_.getShort();
        // Four points with point 1 at the wanted frequency: stop = old start + step x (n + 2).
        const auto start = static_cast<std::uint16_t>(s.start + s.step * (n - 1));
        const auto stop = static_cast<std::uint16_t>(s.start + s.step * (n + 2));
        if (!sweep_.write(AnalogFDRSweep::kSweep, primary, secondary, start, stop, s.step, kFdrDwell,
                          BoardCommand::kNoLimit, worker.cancel))
            return {};
        // The model's correction of the swept point gives the capacitance; the sweep is sent again when
        // none comes.
        for (int i = 0; i < kFdrWaits && !farads; ++i) {
            if (worker.waits.shouldStop(wait)) return {};
            farads = fdr_.capacitance();
        }
    }
    const DmmReading r =
        DmmRanging::capacitanceReading(*farads, !range.has_value(), range.value_or(0), generation_.load());
    setReading(r, 1);
    return r;
}

int AnalogDMM::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kSet && code != kQuery) || length < 4 || data == nullptr) return 0;
    // The board answers: a DMM that was counted silent is told about at once, whatever the reply holds.
    if (unanswered_.exchange(0) >= kSilentAfterSends) notify(0);
    const std::optional<DmmReading> d =
        decodeDmmMeasurement(data, length, selection_.plusHW() != 0, generation_.load());
    if (!d) return 0;
    // A reply that is not of the measurement asked for is garbled or stale: nothing in it is believed.
    if (!echoesAsked(data[0])) return 0;
    const bool held = ReplyHold.get() != 0;
    const bool hasRelays = length > 5;
    std::uint8_t p = 0, s = 0;
    if (hasRelays) {
        p = data[4];
        s = data[5];
        if (!WirePairSelection::fromRelay(p, s)) return 0;
    }
    const std::optional<DmmRequestLog::Request> request =
        requests_.answered(link().now(), [&](const DmmRequestLog::Request& r) {
            return r.command == code && echoes(r.asked, data[0]) &&
                   (!hasRelays || (r.relayPrimary == data[4] && r.relaySecondary == data[5]));
        });
    const std::uint32_t running = measurement_.load();
    // A good reply to a loop that has ended (or to a request from outside the loop that runs) tells
    // nothing of the measurement now; one that answers no request remembered is garbled (or was never
    // asked for), and no reading while a loop runs.
    if (request && request->measurement != running) return 1;
    if (!request && running != 0) return 0;
    if (hasRelays && !held && !selection_.reportPair(p, s)) return 0;
    if (length > 6) reportGeneration(data[6]);
    // A generation byte other than the one known (now) is garbled or not yet confirmed: no reading. Until
    // a generation is known (a fresh start) the readings are taken.
    const std::uint8_t known = generation_.load();
    const bool otherGeneration = length > 6 && data[6] != 0 && known != 0 && data[6] != known;
    // While the pair is being moved by the knob, readings are not taken; the frame is still a good one
    // and is consumed as such.
    if (held) return 1;
    if (otherGeneration) return 0;
    // The DMM measures what the reply reports; its value is taken once another reply confirms it. A reply
    // of no measurement carries no value.
    reported_.store(static_cast<std::uint16_t>(kAskedKnown | data[0]));
    std::optional<DmmReading> taken = d;
    if (data[0] & dmm::kMeasure) taken = confirmation_.confirm(*d, p, s, running);
    if (taken) {
        confirmingReads_.store(0);
        setReading(*taken, 1);
    } else if (code == kQuery && request) {
        readAgainToConfirm(*request);
    }
    signalWaiters(0);
    return 1;
}

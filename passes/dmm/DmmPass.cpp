#include "passes/dmm/DmmPass.h"

#include "passes/common/DividedWaits.h"
#include "passes/common/PairKnobStepper.h"
#include "passes/dmm/DmmCellMath.h"
#include "passes/dmm/DmmResultCell.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/smc/SpeakerSilence.h"
#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmRanging.h"
#include "core/model/SideBySide.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

using F = DmmFunction;

} // namespace

DmmPass::DmmPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), waits_(worker), parts_(parts) {}

void DmmPass::setWaitDivisor(std::uint32_t n) {
    DividedWaits::setDivisor(n);
}

std::uint32_t DmmPass::waitDivisor() {
    return DividedWaits::divisor();
}

bool DmmPass::parkFrontEnd(std::uint8_t test, std::uint8_t view) const {
    if (test == kCalibration) return true;
    // A voltage on one pair or against a reference lead is read with the front end as the operator has
    // it (listening stays possible); everything else needs the DMM's input path and a quiet speaker.
    const bool voltage = test == testOf(F::Vdc) || test == testOf(F::Vac);
    return !(voltage && (view != 0 || screen_.pairsMode() == kSinglePair));
}

void DmmPass::run() {
    test_ = screen_.testCode();
    std::uint8_t count = 0;
    parts_.selection.getPairMode(view_, count);

    std::uint8_t mode = 0, level = 0;
    parts_.modeSelect.getMode(mode, level);
    // The level asked last is given back as the run ends.
    SpeakerSilence speaker(parts_.volume, worker_);
    const bool parked = parkFrontEnd(test_, view_);
    if (parked)
        parts_.modeSelect.setMode(static_cast<std::uint8_t>(mode | kDmmInputPath), 0, kModeTries,
                                  &worker_.stopEvent());
    if (parked) speaker.silence(kModeTries);

    RunAdjustment.set(0.0, 1);
    ReplyHold.set(0, 1);
    const std::uint16_t pair = screen_.testPair();
    parts_.selection.setPendingPair(static_cast<std::uint8_t>(pair >> 8),
                                    static_cast<std::uint8_t>(pair & 0xFF));
    parts_.selection.setPendingFlag(false);

    if (test_ == kCalibration) {
        // The board calibrates on its own and reports through its state; the run only keeps the front
        // end parked until the operator stops it.
        while (!waits_.shouldStop(kCalibrationPollMs)) {
        }
    } else {
        for (;;) {
            if (runPass() == Outcome::End) break;
            if (test_ == kAll) break;
            if (waits_.shouldStop(0)) break;
            if (!screen_.continuousMode()) break;
            if (!screen_.isPairModeReady()) continue;
            if (!stepKnob()) break;
        }
    }

    // Whatever ended the run, the knob no longer holds the replies back.
    parts_.selection.setPendingFlag(false);
    if (ReplyHold.get() != 0) ReplyHold.set(0, 1);
    // Put back whatever ended the run (a stop must not leave the front end or the speaker parked), within
    // the time the leave-taking gives it. A DMM that stopped answering gets one try.
    const std::uint32_t putBackTries = parts_.dmm.answering() ? kModeTries : 1;
    // Each board on its own: a silent analog board never keeps the speaker's level from the SMC.
    // Each board is let go as soon as its part is done: the screen's put-back of it may follow at once.
    SideBySide::run({[&] {
                         if (parked)
                             parts_.modeSelect.setMode(mode, level, putBackTries, &worker_.putBackCancel());
                         worker_.releaseBoards(BoardLines::kAnalog);
                     },
                     [&] {
                         speaker.giveBack(kModeTries);
                         worker_.releaseBoards(BoardLines::kSmc);
                     }});
    if (test_ != kCalibration) screen_.finished();
}

DmmPass::Outcome DmmPass::runPass() {
    passChoice_ = screen_.pairsMode();
    for (std::size_t k = 0; k < dmm::kFunctions.size();) {
        const DmmFunction step = dmm::kFunctions[k];
        const bool wanted = (test_ == testOf(step) || test_ == kAll) && (!dmm::isCurrent(step) || view_ == 0);
        if (!wanted) {
            ++k;
            continue;
        }
        const Outcome polled = poll();
        if (polled == Outcome::End) return Outcome::End;
        if (polled == Outcome::Restart) {
            passChoice_ = screen_.pairsMode();
            k = 0;
            continue;
        }
        debugLine(plat::formatString("Starting %s test", dmm::nameOf(step)).c_str());
        const Outcome o = dmm::isCurrent(step) ? measureCurrent(step) : measureFunction(step);
        if (o == Outcome::End) return Outcome::End;
        if (o == Outcome::Restart) {
            passChoice_ = screen_.pairsMode();
            k = 0;
            continue;
        }
        ++k;
    }
    return Outcome::Done;
}

DmmPass::Outcome DmmPass::poll() {
    if (waits_.shouldStop(0)) return Outcome::End;
    if (view_ == 0 && screen_.pairsMode() != passChoice_) return Outcome::Restart;
    return Outcome::Done;
}

std::optional<DmmReading> DmmPass::measure(DmmFunction step, std::uint8_t a, std::uint8_t b) {
    // "All" lets each measurement find its own range; a single function is measured on the range the
    // operator chose.
    const std::optional<std::uint8_t> range =
        test_ == kAll ? std::nullopt : std::optional<std::uint8_t>(screen_.rangeCode());
    return parts_.dmm.measure(step, a, b, AnalogDMM::Worker{waits_, &worker_.stopEvent()}, range);
}

DmmPass::Outcome DmmPass::measureFunction(DmmFunction step) {
    const std::uint8_t range = test_ == kAll ? DmmRanging::autoStartRange(step) : screen_.rangeCode();
    if (!parts_.dmm.selectFunction(step, range, waits_, 0)) return Outcome::End;

    const bool check = test_ == kAll && (step == F::Res || step == F::Cap);
    if (screen_.isAllSelected()) {
        std::uint8_t mode = 0, count = 0;
        parts_.selection.getPairMode(mode, count);
        for (int index = 0; index < count; ++index) {
            const Outcome polled = poll();
            if (polled != Outcome::Done) return polled;
            std::uint8_t a = 0, b = 0;
            if (!parts_.wireMap.pairToWires(index, &a, &b)) continue;
            if (!parts_.wireMap.arePairWiresAvailable(a, b)) continue;
            if (!measurePairTarget(step, a, b, check)) return Outcome::End;
        }
    } else if (view_ == 0 && screen_.pairsMode() == kBalancedPairs) {
        int n = 0;
        std::uint8_t as[BalancedPairs::kEntries], bs[BalancedPairs::kEntries];
        parts_.balanced.getAll(&n, as, bs, nullptr);
        for (int k = 0; k < n; ++k) {
            const Outcome polled = poll();
            if (polled != Outcome::Done) return polled;
            if (!parts_.wireMap.arePairWiresAvailable(as[k], bs[k])) continue;
            if (!measurePairTarget(step, as[k], bs[k], check)) return Outcome::End;
        }
    } else if (screen_.isPairModeReady()) {
        const std::uint16_t pair = screen_.testPair();
        const auto a = static_cast<std::uint8_t>(pair >> 8), b = static_cast<std::uint8_t>(pair & 0xFF);
        // A pair the knob stepped to is taken now: the measurement connects it and the board's reply
        // makes it the selected pair. Marking it selected here first would let the pair sync believe
        // the board already has it, and the reading would come from the old pair.
        std::uint8_t pa = 0, pb = 0;
        if (parts_.selection.getPendingPair(pa, pb) && pa == a && pb == b)
            parts_.selection.setPendingFlag(false);
        if (!measurePairTarget(step, a, b, check)) return Outcome::End;
    }
    return waits_.shouldStop(kAfterFunctionMs) ? Outcome::End : Outcome::Done;
}

bool DmmPass::measurePairTarget(DmmFunction step, std::uint8_t a, std::uint8_t b, bool checkVoltage) {
    if (checkVoltage) {
        const DmmReading vdc = storedPairCell(a, b, F::Vdc);
        const DmmReading vac = storedPairCell(a, b, F::Vac);
        const bool allowed = step == F::Res
                                 ? DmmCellMath::allowsResistance(vdc, vac)
                                 : DmmCellMath::allowsCapacitance(vdc, vac, storedPairCell(a, b, F::Res));
        if (!allowed) {
            debugLine(step == F::Res ? "Voltage levels above threshold -- skipping RES test"
                                     : "Resistance level below threshold -- skipping CAP test");
            storePairCell(a, b, DmmReading{0, dmm::kMarker, 0, step});
            return true;
        }
    }
    const std::optional<DmmReading> reading = measure(step, a, b);
    if (!reading) return false;
    storePairCell(a, b, *reading);
    return true;
}

DmmPass::Outcome DmmPass::measureCurrent(DmmFunction step) {
    const std::uint8_t range = test_ == kAll ? DmmRanging::autoStartRange(step) : screen_.rangeCode();
    if (!parts_.dmm.selectFunction(step, range, waits_, 0)) return Outcome::End;

    if (screen_.isAllSelected()) {
        for (int position = 0; position < WireMap::kWires; ++position) {
            const Outcome polled = poll();
            if (polled != Outcome::Done) return polled;
            std::uint8_t wire = 0;
            if (!parts_.wireMap.wireAtPosition(position, &wire) || !parts_.wireMap.isWireAvailable(wire))
                continue;
            if (!measureWire(step, wire)) return Outcome::End;
        }
    } else if (screen_.pairsMode() == kBalancedPairs) {
        int n = 0;
        std::uint8_t as[BalancedPairs::kEntries], bs[BalancedPairs::kEntries];
        parts_.balanced.getAll(&n, as, bs, nullptr);
        for (int k = 0; k < n; ++k) {
            for (const std::uint8_t wire : {as[k], bs[k]}) {
                const Outcome polled = poll();
                if (polled != Outcome::Done) return polled;
                if (!parts_.wireMap.isWireAvailable(wire)) continue;
                if (!measureWire(step, wire)) return Outcome::End;
            }
        }
    } else if (screen_.isPairModeReady()) {
        const auto wire = static_cast<std::uint8_t>(screen_.testPair() >> 8);
        if (!WirePairSelection::isMod8Wire(wire)) {
            // Banana leads carry no current measurement.
            if (waits_.shouldStop(kNoCurrentWireMs)) return Outcome::End;
        } else if (!measureWire(step, wire)) {
            return Outcome::End;
        }
    }
    return waits_.shouldStop(kAfterFunctionMs) ? Outcome::End : Outcome::Done;
}

bool DmmPass::measureWire(DmmFunction step, std::uint8_t wire) {
    const std::optional<DmmReading> reading = measure(step, wire, wire);
    if (!reading) return false;
    storeWireCell(wire, *reading);
    return true;
}

void DmmPass::store(DmmList list, int cell, const DmmReading& reading) {
    parts_.results.write(jobdb::ManualResults::Live, [&](jobdb::ManualResults::Parts& p) {
        DmmResultCell::write(p.dmm, list, cell, reading);
    });
    parts_.results.notify(0);
}

void DmmPass::storePairCell(std::uint8_t a, std::uint8_t b, const DmmReading& reading) {
    if (view_ == 0) {
        int natural = 0;
        if (!WirePairSelection::isMod8Pair(a, b) || !WireMap::wiresToNaturalPair(a, b, &natural)) return;
        store(DmmList::Pairs, natural, reading);
        int ordered = 0;
        if (!parts_.wireMap.wiresToPair(a, b, &ordered)) ordered = natural;
        screen_.rowStored(DmmList::Pairs, ordered);
        return;
    }
    // Wires against the shield (lead 12) or earth (lead 11) reach the DMM only through the newer matrix.
    const bool shield = view_ == 1 && b == WireMap::kLeadMode1;
    const bool earth = view_ == 2 && b == WireMap::kLeadMode2;
    if (!(shield || earth) || !WirePairSelection::isMod8Wire(a) || parts_.selection.getPlusHW() == 0) return;
    const DmmList list = shield ? DmmList::Shield : DmmList::Earth;
    store(list, a - 1, reading);
    int ordered = 0;
    if (!parts_.wireMap.wiresToPair(a, b, &ordered)) ordered = a - 1;
    screen_.rowStored(list, ordered);
}

void DmmPass::storeWireCell(std::uint8_t wire, const DmmReading& reading) {
    if (!WirePairSelection::isMod8Wire(wire)) return;
    store(DmmList::Currents, wire - 1, reading);
    int position = 0;
    if (!parts_.wireMap.positionOfWire(wire, &position)) position = wire - 1;
    screen_.rowStored(DmmList::Currents, position);
}

DmmReading DmmPass::storedPairCell(std::uint8_t a, std::uint8_t b, DmmFunction function) const {
    return parts_.results.read(jobdb::ManualResults::Live, [&](const jobdb::ManualResults::Parts& p) {
        if (view_ == 0) {
            int natural = 0;
            if (!WirePairSelection::isMod8Pair(a, b) || !WireMap::wiresToNaturalPair(a, b, &natural))
                return DmmReading::pending(function);
            return DmmResultCell::read(p.dmm, DmmList::Pairs, natural, function);
        }
        if (!WirePairSelection::isMod8Wire(a)) return DmmReading::pending(function);
        return DmmResultCell::read(p.dmm, view_ == 1 ? DmmList::Shield : DmmList::Earth, a - 1, function);
    });
}

bool DmmPass::stepKnob() {
    return PairKnobStepper::step(waits_, parts_.selection, parts_.wireMap, screen_.testPair(),
                                 [this](std::uint16_t pair) { screen_.setTestPair(pair); });
}

void DmmPass::debugLine(const char* text) const {
    if (!screen_.debugOutput()) return;
    plat::debugRaw("%08X ::\t\t%s\r\n", plat::tickCount(), text);
}

#include "passes/dmm/DmmPass.h"

#include "passes/dmm/DmmCellMath.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmRanging.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

using Group = jobdb::ManualResults::DmmGroup;

constexpr const char* kStartingText[6] = {"Starting VDC test", "Starting VAC test", "Starting IDC test",
                                          "Starting IAC test", "Starting RES test", "Starting CAP test"};

bool isCurrent(std::uint8_t step) {
    return step == DmmPass::Idc || step == DmmPass::Iac;
}

} // namespace

DmmPass::DmmPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), waits_(worker), parts_(parts) {}

namespace {
std::atomic<std::uint32_t> gWaitDivisor{1};
}

void DmmPass::setWaitDivisor(std::uint32_t n) {
    gWaitDivisor.store(n == 0 ? 1 : n);
}

std::uint32_t DmmPass::waitDivisor() {
    return gWaitDivisor.load();
}

bool DmmPass::Waits::shouldStop(std::uint32_t timeoutMs) {
    const std::uint32_t divisor = gWaitDivisor.load();
    if (timeoutMs != 0 && divisor > 1) timeoutMs = std::max<std::uint32_t>(1, timeoutMs / divisor);
    return worker_.shouldStop(timeoutMs);
}

std::uint8_t DmmPass::functionOf(std::uint8_t test) {
    static constexpr std::uint8_t kFunctions[6] = {dmm::kVDC, dmm::kVAC, dmm::kIDC,
                                                   dmm::kIAC, dmm::kRES, dmm::kCAP};
    return test < 6 ? kFunctions[test] : dmm::kVDC;
}

int DmmPass::rowOf(std::uint8_t test) {
    switch (test) {
    case Vac:
        return jobdb::ManualResults::Vac;
    case Idc:
        return jobdb::ManualResults::Idc;
    case Iac:
        return jobdb::ManualResults::Iac;
    case Res:
        return jobdb::ManualResults::Res;
    case Cap:
        return jobdb::ManualResults::Cap;
    default:
        return jobdb::ManualResults::Vdc;
    }
}

bool DmmPass::parkFrontEnd(std::uint8_t test, std::uint8_t view) const {
    if (test == Calibration) return true;
    // A voltage on one pair or against a reference lead is read with the front end as the operator has
    // it (listening stays possible); everything else needs the DMM's input path and a quiet speaker.
    const bool voltage = test == Vdc || test == Vac;
    return !(voltage && (view != 0 || screen_.pairsMode() == kSinglePair));
}

void DmmPass::run() {
    test_ = screen_.testCode();
    std::uint8_t count = 0;
    parts_.selection.getPairMode(view_, count);

    std::uint8_t mode = 0, level = 0;
    parts_.modeSelect.getMode(mode, level);
    const bool wasMuted = parts_.volume.isMuted();
    const std::uint8_t volumeLevel = parts_.volume.get();
    const bool parked = parkFrontEnd(test_, view_);
    // Only an audible speaker is silenced, so there is always a level to return to.
    const bool silenced = parked && !wasMuted && volumeLevel != 0;
    if (parked)
        parts_.modeSelect.setMode(static_cast<std::uint8_t>(mode | kDmmInputPath), 0, kModeTries,
                                  &worker_.stopEvent());
    if (silenced) parts_.volume.silence(kModeTries, &worker_.stopEvent());

    RunAdjustment.set(0.0, 1);
    ReplyHold.set(0, 1);
    const std::uint16_t pair = screen_.testPair();
    parts_.selection.setPendingPair(static_cast<std::uint8_t>(pair >> 8),
                                    static_cast<std::uint8_t>(pair & 0xFF));
    parts_.selection.setPendingFlag(false);

    if (test_ == Calibration) {
        // The board calibrates on its own and reports through its state; the run only keeps the front
        // end parked until the operator stops it.
        while (!waits_.shouldStop(kCalibrationPollMs)) {
        }
    } else {
        for (;;) {
            if (runPass(test_) == Outcome::End) break;
            if (test_ == All) break;
            if (waits_.shouldStop(0)) break;
            if (!screen_.continuousMode()) break;
            if (!screen_.isPairModeReady()) continue;
            if (!stepKnob()) break;
        }
    }

    // Whatever ended the run, the knob no longer holds the replies back.
    parts_.selection.setPendingFlag(false);
    if (ReplyHold.get() != 0) ReplyHold.set(0, 1);
    // Put back with no cancel object: a stop must not leave the front end or the speaker parked.
    if (parked) parts_.modeSelect.setMode(mode, level, kModeTries, nullptr);
    if (silenced) parts_.volume.set(volumeLevel, kModeTries, nullptr);
    if (test_ != Calibration) screen_.finished();
}

DmmPass::Outcome DmmPass::runPass(std::uint8_t test) {
    static constexpr std::uint8_t kOrder[6] = {Vdc, Vac, Idc, Iac, Res, Cap};
    passChoice_ = screen_.pairsMode();
    for (std::size_t k = 0; k < 6;) {
        const std::uint8_t step = kOrder[k];
        const bool wanted = (test == step || test == All) && (!isCurrent(step) || view_ == 0);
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
        debugLine(kStartingText[step]);
        const Outcome o = isCurrent(step) ? measureCurrent(step) : measureFunction(test, step);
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

int DmmPass::measure(std::uint8_t step, std::uint8_t a, std::uint8_t b, std::uint16_t& value,
                     std::uint8_t& flags, std::uint8_t& range) {
    // "All" passes range 0, which is also a real resistance and capacitance range: there each
    // measurement finds its own range. A single function is measured on the range the operator chose.
    const bool autoRange = test_ == All;
    range = autoRange ? 0 : screen_.rangeCode();
    const AnalogDMM::Worker w = AnalogDMM::Worker{waits_, &worker_.stopEvent()};
    AnalogDMM& dmm = parts_.dmm;
    switch (step) {
    case Vdc:
        return dmm.measureVDC(a, b, w, value, flags, range, autoRange);
    case Vac:
        return dmm.measureVAC(a, b, w, value, flags, range, autoRange);
    case Idc:
        return dmm.measureIDC(a, b, w, value, flags, range, autoRange);
    case Iac:
        return dmm.measureIAC(a, b, w, value, flags, range, autoRange);
    case Res:
        return dmm.measureRES(a, b, w, value, flags, range, autoRange);
    default:
        return dmm.measureCAP(a, b, w, value, flags, range, autoRange);
    }
}

DmmPass::Outcome DmmPass::measureFunction(std::uint8_t test, std::uint8_t step) {
    const std::uint8_t function = functionOf(step);
    const std::uint8_t range = test == All ? DmmRanging::autoStartRange(function) : screen_.rangeCode();
    if (!parts_.dmm.selectFunction(function, range, waits_, 0)) return Outcome::End;

    const bool check = test == All && (step == Res || step == Cap);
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

bool DmmPass::measurePairTarget(std::uint8_t step, std::uint8_t a, std::uint8_t b, bool checkVoltage) {
    const int row = rowOf(step);
    if (checkVoltage) {
        const Group vdc = storedPairCell(a, b, jobdb::ManualResults::Vdc);
        const Group vac = storedPairCell(a, b, jobdb::ManualResults::Vac);
        const bool allowed =
            step == Res
                ? DmmCellMath::allowsResistance(vdc, vac)
                : DmmCellMath::allowsCapacitance(vdc, vac, storedPairCell(a, b, jobdb::ManualResults::Res));
        if (!allowed) {
            debugLine(step == Res ? "Voltage levels above threshold -- skipping RES test"
                                  : "Resistance level below threshold -- skipping CAP test");
            storePairCell(a, b, row, 0, dmm::kMarker, 0);
            return true;
        }
    }
    std::uint16_t value = 0;
    std::uint8_t flags = 0, range = 0;
    if (!measure(step, a, b, value, flags, range)) return false;
    storePairCell(a, b, row, value, flags, range);
    return true;
}

DmmPass::Outcome DmmPass::measureCurrent(std::uint8_t step) {
    const std::uint8_t function = functionOf(step);
    const std::uint8_t range = test_ == All ? DmmRanging::autoStartRange(function) : screen_.rangeCode();
    if (!parts_.dmm.selectFunction(function, range, waits_, 0)) return Outcome::End;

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

bool DmmPass::measureWire(std::uint8_t step, std::uint8_t wire) {
    std::uint16_t value = 0;
    std::uint8_t flags = 0, range = 0;
    if (!measure(step, wire, wire, value, flags, range)) return false;
    storeWireCell(wire, rowOf(step), value, flags, range);
    return true;
}

void DmmPass::storePairCell(std::uint8_t a, std::uint8_t b, int row, std::uint16_t value, std::uint8_t flags,
                            std::uint8_t range) {
    const Group cell{flags, range, value};
    if (view_ == 0) {
        int natural = 0;
        if (!WirePairSelection::isMod8Pair(a, b) || !WireMap::wiresToNaturalPair(a, b, &natural)) return;
        parts_.results.write(jobdb::ManualResults::Live,
                             [&](jobdb::ManualResults::Parts& p) { p.dmm.pairs[natural][row] = cell; });
        parts_.results.notify(0);
        int ordered = 0;
        if (!parts_.wireMap.wiresToPair(a, b, &ordered)) ordered = natural;
        screen_.rowStored(List::Pairs, ordered);
        return;
    }
    // Wires against the shield (lead 12) or earth (lead 11) reach the DMM only through the newer matrix.
    const bool shield = view_ == 1 && b == WireMap::kLeadMode1;
    const bool earth = view_ == 2 && b == WireMap::kLeadMode2;
    if (!(shield || earth) || !WirePairSelection::isMod8Wire(a) || parts_.selection.getPlusHW() == 0) return;
    parts_.results.write(jobdb::ManualResults::Live, [&](jobdb::ManualResults::Parts& p) {
        (shield ? p.dmm.shield : p.dmm.earth)[a - 1][row] = cell;
    });
    parts_.results.notify(0);
    int ordered = 0;
    if (!parts_.wireMap.wiresToPair(a, b, &ordered)) ordered = a - 1;
    screen_.rowStored(shield ? List::Shield : List::Earth, ordered);
}

void DmmPass::storeWireCell(std::uint8_t wire, int row, std::uint16_t value, std::uint8_t flags,
                            std::uint8_t range) {
    if (!WirePairSelection::isMod8Wire(wire)) return;
    const Group cell{flags, range, value};
    parts_.results.write(jobdb::ManualResults::Live,
                         [&](jobdb::ManualResults::Parts& p) { p.dmm.wires[wire - 1][row] = cell; });
    parts_.results.notify(0);
    int position = 0;
    if (!parts_.wireMap.positionOfWire(wire, &position)) position = wire - 1;
    screen_.rowStored(List::Currents, position);
}

jobdb::ManualResults::DmmGroup DmmPass::storedPairCell(std::uint8_t a, std::uint8_t b, int row) const {
    return parts_.results.read(
        jobdb::ManualResults::Live, [&](const jobdb::ManualResults::Parts& p) -> Group {
            if (view_ == 0) {
                int natural = 0;
                if (!WirePairSelection::isMod8Pair(a, b) || !WireMap::wiresToNaturalPair(a, b, &natural))
                    return {};
                return p.dmm.pairs[natural][row];
            }
            if (!WirePairSelection::isMod8Wire(a)) return {};
            return (view_ == 1 ? p.dmm.shield : p.dmm.earth)[a - 1][row];
        });
}

int DmmPass::orderedIndexOf(std::uint16_t pair) const {
    int index = 0;
    if (!parts_.wireMap.wiresToPair(pair >> 8, pair & 0xFF, &index)) return -1;
    return index;
}

bool DmmPass::stepKnob() {
    if (RunAdjustment.get() == 0.0) return true;
    std::uint8_t mode = 0, count = 0;
    parts_.selection.getPairMode(mode, count);
    int index = orderedIndexOf(screen_.testPair());
    if (index < 0) index = 0;
    ReplyHold.set(1, 1);
    bool stopped = false;
    for (;;) {
        const double delta = RunAdjustment.get();
        const double whole = std::trunc(delta);
        if (whole != 0.0) {
            // One position per whole unit; what was consumed comes off, so a single key press moves one
            // pair and the value settles at 0 instead of swinging across it.
            const double consumed = whole > 0 ? 1.0 : -1.0;
            if (consumed > 0 && index < count - 1) ++index;
            if (consumed < 0 && index > 0) --index;
            // Taken from the value as it is now, so a press that comes in meanwhile is kept.
            RunAdjustment.modify(
                [consumed](double now) {
                    const double rest = now - consumed;
                    return rest * now < 0 ? 0.0 : rest;
                },
                0);
            std::uint8_t a = 0, b = 0;
            if (parts_.wireMap.pairToWires(index, &a, &b) && parts_.wireMap.arePairWiresAvailable(a, b)) {
                parts_.selection.setPendingPair(a, b);
                parts_.selection.setPendingFlag(true);
                parts_.selection.notify(0); // the indicators show the pending pair at once
                screen_.setTestPair(static_cast<std::uint16_t>(a << 8 | b));
            }
            if (waits_.shouldStop(0)) {
                stopped = true;
                break;
            }
            continue;
        }
        // No whole step left: wait a little for another press before the next pass measures.
        bool changed = false;
        for (std::uint32_t waited = 0; waited < kKnobSettleMs && !changed; waited += kKnobPollMs) {
            if (waits_.shouldStop(kKnobPollMs)) {
                stopped = true;
                break;
            }
            changed = RunAdjustment.get() != delta;
        }
        if (stopped || !changed) break;
    }
    RunAdjustment.set(0.0, 1);
    ReplyHold.set(0, 1);
    return !stopped;
}

void DmmPass::debugLine(const char* text) const {
    if (!screen_.debugOutput()) return;
    plat::debugRaw("%08X ::\t\t%s\r\n", plat::tickCount(), text);
}

/*
 * Runs the sequence DMM tests on the worker thread and stores each reading in the current stage's
 * DMM block. run() fixes the stage and the six choices, switches the front end to the DMM input
 * path and silences the speaker, runs runTests(), then puts both boards back side by side.
 * runTests() walks its steps in a fixed order, VDC and VAC before IDC, IAC, RES and CAP, so this
 * run's voltages are stored before the safety rule reads them for resistance and capacitance. Each
 * stored cell notifies dmmDataChanged and tells the screen its row in the operator's wire order.
 */
#include "passes/dmm/SeqDmmPass.h"

#include "passes/dmm/DmmCellMath.h"
#include "passes/dmm/DmmResultCell.h"

#include "core/boards/smc/SpeakerSilence.h"
#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmRanging.h"
#include "core/model/SideBySide.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

#include <cmath>

namespace {

using F = DmmFunction;

// The stored row of a pair function in a stage's DMM block.
int pairRow(DmmFunction f) {
    switch (f) {
    case F::Vdc:
        return 0;
    case F::Vac:
        return 1;
    case F::Res:
        return 2;
    default:
        // Cap, and any other function, maps to row 3.
        return 3;
    }
}

} // namespace

SeqDmmPass::Choices SeqDmmPass::Choices::of(const jobdb::SequenceResults& r) {
    Choices c;
    r.getVdcPairSet(&c.vdc);
    r.getVacPairSet(&c.vac);
    r.getResPairSet(&c.res);
    r.getCapPairSet(&c.cap);
    r.getIdcWireSet(&c.idc);
    r.getIacWireSet(&c.iac);
    return c;
}

void SeqDmmPass::Choices::storeIn(jobdb::SequenceResults& r) const {
    r.setVdcPairSet(vdc);
    r.setVacPairSet(vac);
    r.setResPairSet(res);
    r.setCapPairSet(cap);
    r.setIdcWireSet(idc);
    r.setIacWireSet(iac);
}

SeqDmmPass::SeqDmmPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), waits_(worker), parts_(parts) {}

SeqDmmPass::RuleValue SeqDmmPass::ruleValue(const DmmReading& stored, std::int32_t storedChoice,
                                            std::int32_t runChoice) {
    const DmmShownValue v = DmmCellMath::side(stored);
    // A side that is not over range gives its value. Otherwise only a pending one whose test's
    // choice differs from the running test's becomes an assumed 0; for example, VDC run on the
    // balanced pairs (1) and RES run on all pairs (2) leave an unbalanced pair's VDC at 0 V.
    if (!v.overRange) return {false, v.value, false};
    const bool neverMeant = (stored.flags & dmm::kPending) != 0 && storedChoice != runChoice;
    if (neverMeant) return {false, 0.0f, true};
    return {};
}

bool SeqDmmPass::allowsResistance(const RuleValue& vdc, const RuleValue& vac) {
    // Both voltages must be present and within their limits: VDC 0.05 V with VAC -0.12 V passes,
    // while VAC 0.2 V fails.
    if (vdc.missing || vac.missing) return false;
    return std::fabs(vdc.value) <= kMaxVdc && std::fabs(vac.value) <= kMaxVac;
}

bool SeqDmmPass::allowsCapacitance(const RuleValue& vdc, const RuleValue& vac, const RuleValue& res) {
    // A missing resistance does not block capacitance, but a present one below 1 MOhm does; 500
    // kOhm skips the pair.
    return allowsResistance(vdc, vac) && (res.missing || res.value >= kMinOpenOhms);
}

jobdb::DmmResultBlock& SeqDmmPass::block() const {
    // Depends on stage_, which run() sets before any test.
    return *parts_.results.stageAt(stage_).getDmm();
}

void SeqDmmPass::run() {
    // The stage and the choices are taken once, so changes on the screen during the run do not
    // move where readings go or which tests run.
    stage_ = screen_.stage();
    choices_ = Choices::of(parts_.results);
    // The consent answer holds for one run only.
    consent_ = Consent::NotAsked;

    std::uint8_t mode = 0, level = 0;
    // The mode and level read here are what the put-back below restores.
    parts_.modeSelect.getMode(mode, level);
    // The level asked last is given back as the run ends.
    SpeakerSilence speaker(parts_.volume, worker_);
    // OR-ing kDmmInputPath keeps the other mode bits while routing the front end to the DMM, at
    // level 0 for the run.
    parts_.modeSelect.setMode(static_cast<std::uint8_t>(mode | kDmmInputPath), 0, kModeTries,
                              &worker_.stopEvent());
    speaker.silence(kModeTries);
    screen_.setPresetsEnabled(false);

    // A stop already asked for, or no test chosen, skips the measurements but still reaches the
    // put-back below.
    if (!waits_.shouldStop(0) && choices_.any()) {
        parts_.dmm.setReading(DmmReading::pending(F::Vdc), 1);
        runTests();
    }

    // Put back whatever ended the run (a stop must not leave the front end or the speaker parked), within
    // the time the leave-taking gives it.
    // Each board on its own: a silent analog board never keeps the speaker's level from the SMC.
    // Each board is let go as soon as its part is done: the screen's put-back of it may follow at once.
    SideBySide::run({[&] {
                         // Waits on the put-back cancel event rather than the stop event, which
                         // may already be the reason the run ended.
                         parts_.modeSelect.setMode(mode, level, kModeTries, &worker_.putBackCancel());
                         worker_.releaseBoards(BoardLines::kAnalog);
                     },
                     [&] {
                         speaker.giveBack(kModeTries);
                         worker_.releaseBoards(BoardLines::kSmc);
                     }});
    screen_.setPresetsEnabled(true);
    // The screen hears of the end only after both boards are back and the presets are enabled
    // again.
    screen_.finished();
}

bool SeqDmmPass::runTests() {
    // Each test only when chosen and no stop came in between; a test that fails or is stopped ends
    // the run.
    struct Step {
        DmmFunction function;
        std::int32_t choice;
    };
    const Step steps[] = {{F::Vdc, choices_.vdc}, {F::Vac, choices_.vac}, {F::Idc, choices_.idc},
                          {F::Iac, choices_.iac}, {F::Res, choices_.res}, {F::Cap, choices_.cap}};
    for (const Step& s : steps) {
        // Unchosen tests are skipped without checking for a stop.
        if (s.choice == kNone) continue;
        if (waits_.shouldStop(0)) return false;
        debugLine(plat::formatString("Starting %s test", dmm::nameOf(s.function)).c_str());
        // Currents go wire by wire; every other function goes pair by pair with its choice.
        const bool ok = dmm::isCurrent(s.function) ? wireTest(s.function) : pairTest(s.function, s.choice);
        // Resistance leaves the DMM on VDC for what follows.
        if (s.function == F::Res)
            parts_.dmm.selectFunction(F::Vdc, DmmRanging::autoStartRange(F::Vdc), waits_, 0);
        // The DMM is reselected to VDC after RES even when RES failed, because that call comes
        // before this check.
        if (!ok) return false;
    }
    return true;
}

bool SeqDmmPass::pairTest(DmmFunction step, std::int32_t choice) {
    // Saved so the pairs mode the operator had is restored at the end of the test, whichever
    // branch ran.
    const std::uint8_t savedMode = parts_.pairsMode.get();
    if (!parts_.dmm.selectFunction(step, DmmRanging::autoStartRange(step), waits_, 0)) return false;
    bool result = false;
    if (choice == kAllPairs) {
        // The pairs mode is set to match the loop that follows: 0 for all pairs here, 1 for the
        // balanced pairs below.
        parts_.pairsMode.set(0, 1);
        bool completed = true;
        for (int index = 0; index < WireMap::kPairs; ++index) {
            if (waits_.shouldStop(0)) {
                completed = false;
                break;
            }
            std::uint8_t a = 0, b = 0;
            // Pairs the map cannot resolve, or whose wires are unavailable, are skipped without
            // ending the test.
            if (!parts_.wireMap.pairToWires(index, &a, &b)) continue;
            if (!parts_.wireMap.arePairWiresAvailable(a, b)) continue;
            if (!measurePair(step, choice, a, b)) {
                completed = false;
                break;
            }
        }
        // A stop seen in the kAfterTestMs check after the last pair still fails the test.
        result = completed && !waits_.shouldStop(kAfterTestMs);
    } else {
        parts_.pairsMode.set(1, 1);
        int n = 0;
        std::uint8_t as[BalancedPairs::kEntries], bs[BalancedPairs::kEntries];
        // Fills n entries of as and bs, one balanced pair per index.
        parts_.balanced.getAll(&n, as, bs, nullptr);
        if (step == F::Vdc && n > 0)
            parts_.dmm.selectFunction(step, DmmRanging::autoStartRange(step), waits_, 0);
        bool completed = true;
        for (int k = 0; k < n; ++k) {
            if (parts_.pairsMode.get() != 1) break; // the operator changed the choice: the test ends well
            if (waits_.shouldStop(0)) {
                completed = false;
                break;
            }
            if (!parts_.wireMap.arePairWiresAvailable(as[k], bs[k])) continue;
            if (!measurePair(step, choice, as[k], bs[k])) {
                completed = false;
                break;
            }
        }
        result = completed && !waits_.shouldStop(kAfterTestMs);
    }
    if (parts_.pairsMode.get() != savedMode) parts_.pairsMode.set(savedMode, 1);
    return result;
}

bool SeqDmmPass::measurePair(DmmFunction step, std::int32_t choice, std::uint8_t a, std::uint8_t b) {
    // A pair the rule turns away returns true, so the test goes on to the next pair; the rule has
    // already stored the skip.
    if ((step == F::Res || step == F::Cap) && !checkedBySafetyRule(step, choice, a, b)) return true;
    const std::optional<DmmReading> reading = measure(step, a, b);
    // No reading, whether from a failure or a stop, ends the test.
    if (!reading) return false;
    storePair(a, b, *reading);
    return true;
}

bool SeqDmmPass::checkedBySafetyRule(DmmFunction step, std::int32_t choice, std::uint8_t a, std::uint8_t b) {
    int natural = 0;
    // A pair that is not among the stored wires, or has no natural index, is refused, and
    // storePair leaves it unstored.
    if (!WirePairSelection::isMod8Pair(a, b) || !WireMap::wiresToNaturalPair(a, b, &natural)) return false;
    const RuleValue vdc = ruleValue(storedPair(natural, F::Vdc), choices_.vdc, choice);
    const RuleValue vac = ruleValue(storedPair(natural, F::Vac), choices_.vac, choice);
    const RuleValue res = ruleValue(storedPair(natural, F::Res), choices_.res, choice);
    // Each stored value is judged against the choice of the test now running, so a voltage test
    // chosen for other pairs makes its pending cells count as assumed.
    bool allowed = step == F::Res ? allowsResistance(vdc, vac) : allowsCapacitance(vdc, vac, res);
    if (allowed && (vdc.assumed || vac.assumed)) {
        // The voltage of this pair was never measured: the operator decides once per run.
        if (consent_ == Consent::NotAsked)
            consent_ = screen_.confirmUnmeasuredVoltage() ? Consent::Given : Consent::Refused;
        // The first answer, given or refused, holds for every later assumed pair in the run.
        allowed = consent_ == Consent::Given;
    }
    if (allowed) return true;
    // Chooses the log line: RES is always skipped for its voltages, and CAP is skipped for its
    // voltages when they fail, else for low resistance.
    const bool voltageFailed = !allowsResistance(vdc, vac);
    debugLine(step == F::Res || voltageFailed ? "Voltage levels above threshold -- skipping RES test"
                                              : "Resistance level below threshold -- skipping CAP test");
    // The skip is stored as value 0, range 0 and the marker state, which differs from a pending
    // cell.
    storePair(a, b, DmmReading{0, dmm::kMarker, 0, step});
    return false;
}

std::optional<DmmReading> SeqDmmPass::measure(DmmFunction step, std::uint8_t a, std::uint8_t b) {
    // The measurement is given both the pass's waits and the worker's stop event.
    return parts_.dmm.measure(step, a, b, AnalogDMM::Worker{waits_, &worker_.stopEvent()}, std::nullopt);
}

bool SeqDmmPass::wireTest(DmmFunction step) {
    if (!parts_.dmm.selectFunction(step, DmmRanging::autoStartRange(step), waits_, 0)) return false;
    // Positions follow the operator's wire order, and each one is mapped to its wire number.
    for (int position = 0; position < WireMap::kWires; ++position) {
        if (waits_.shouldStop(0)) return false;
        std::uint8_t wire = 0;
        if (!parts_.wireMap.wireAtPosition(position, &wire) || !parts_.wireMap.isWireAvailable(wire))
            continue;
        // A wire is measured against itself, passed as both ends.
        const std::optional<DmmReading> reading = measure(step, wire, wire);
        if (!reading) return false;
        storeWire(wire, *reading);
    }
    return !waits_.shouldStop(kAfterTestMs);
}

void SeqDmmPass::storePair(std::uint8_t a, std::uint8_t b, const DmmReading& reading) {
    int natural = 0;
    if (!WirePairSelection::isMod8Pair(a, b) || !WireMap::wiresToNaturalPair(a, b, &natural)) return;
    const jobdb::ResultCell cell = DmmResultCell::toResultCell(reading);
    // The cell is stored under its natural pair index, which is the block's layout, while the
    // screen is told the pair's row in the operator's order, or the natural index when wiresToPair
    // fails.
    block().setPairCell(natural, pairRow(reading.function), cell.value, cell.range, cell.state, 1);
    parts_.dmmDataChanged.notify(0);
    int ordered = 0;
    if (!parts_.wireMap.wiresToPair(a, b, &ordered)) ordered = natural;
    screen_.rowStored(DmmList::Pairs, ordered);
}

void SeqDmmPass::storeWire(std::uint8_t wire, const DmmReading& reading) {
    if (!WirePairSelection::isMod8Wire(wire)) return;
    const jobdb::ResultCell cell = DmmResultCell::toResultCell(reading);
    // Wire 1 is cell 0; IDC goes to row 0 and any other function to row 1.
    block().setWireCell(wire - 1, reading.function == F::Idc ? 0 : 1, cell.value, cell.range, cell.state, 1);
    parts_.dmmDataChanged.notify(0);
    int position = 0;
    // When the wire has no position in the order, its cell index stands in for the screen row.
    if (!parts_.wireMap.positionOfWire(wire, &position)) position = wire - 1;
    screen_.rowStored(DmmList::Currents, position);
}

DmmReading SeqDmmPass::storedPair(int natural, DmmFunction function) const {
    std::uint16_t value = 0;
    std::uint8_t range = 0, state = 0;
    block().getPairCell(natural, pairRow(function), &value, &range, &state);
    // The block's columns are rebuilt into a reading, so the rule sees a stored cell the same way
    // the screens do.
    return DmmResultCell::fromResultCell(jobdb::ResultCell{value, range, state}, function);
}

void SeqDmmPass::debugLine(const char* text) const {
    if (!screen_.debugOutput()) return;
    // Each line is prefixed with the tick count as eight hex digits.
    plat::debugRaw("%08X ::\t\t%s\r\n", plat::tickCount(), text);
}

/*
 * Runs DmmPass end to end against the simulated boards through DmmPassSim. Each test sets the fake
 * screen and starts the worker, then checks what the board was asked for, the cells written into
 * the live results, the rows reported to the screen, and the front-end and speaker state
 * afterwards. Single runs use runToEnd. Continuous and stopped runs use start, poll with
 * eventually while the pass runs, and stop the worker themselves. The expected values rely on the
 * simulated lines: -48 V on 4-5, 5 V on 2-4, a small voltage over 200 kOhm on 6-7, and an open
 * line of about 5.2 nF on idle pairs.
 */
#include "tests/passes/dmm/DmmPassFixture.h"

#include "passes/dmm/DmmResultCell.h"

#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmFormat.h"

#include "platform/base/DebugOutput.h"

#include <algorithm>
#include <string>

namespace {

using dmmpass_test::DmmPassSim;
using DmmRow = jobdb::ManualResults::DmmRow;
using List = DmmList;
using F = DmmFunction;

// Decodes a stored cell as the given function, so its range is scaled the way that function needs.
float valueOf(const jobdb::ManualResults::DmmGroup& g, DmmFunction function) {
    return dmmToValue(DmmResultCell::fromGroup(g, function));
}

// The functions read in a run, one entry per block of reads of the same function.
std::vector<std::uint8_t> functionBlocks(const std::vector<sim::DmmRequest>& requests) {
    std::vector<std::uint8_t> blocks;
    for (const sim::DmmRequest& r : requests) {
        if (r.code != 29 || !(r.functionByte & 0x80)) continue;
        const std::uint8_t f = r.functionByte & 0x38;
        if (blocks.empty() || blocks.back() != f) blocks.push_back(f);
    }
    return blocks;
}

} // namespace

TEST_F(DmmPassSim, SingleVdcOnTheTelephonePairStoresMinus48) {
    screen->test = DmmPass::testOf(F::Vdc);
    screen->range = 3;
    screen->pair = 0x0405;
    runToEnd();
    {
        // The board saw the reading asked for on the chosen relays, on the chosen range.
        const std::vector<sim::DmmRequest> taken = sim.analogInstruments().dmmRequests();
        // The function byte checked packs 0x80, the VDC function and range 3, matching the
        // screen's settings.
        EXPECT_TRUE(std::any_of(taken.begin(), taken.end(), [](const sim::DmmRequest& r) {
            return r.code == 29 && r.functionByte == (0x80 | dmm::kVDC | 3) &&
                   r.relays == std::array<std::uint8_t, 2>{4, 5};
        }));
    }
    const auto cell = pairCell(4, 5, DmmRow::Vdc);
    EXPECT_EQ(cell.range, 3);
    EXPECT_FLOAT_EQ(valueOf(cell, F::Vdc), -48.0f);
    EXPECT_EQ(formatDmmValue(DmmResultCell::fromGroup(cell, F::Vdc)), "-48");
    const auto rows = screen->rows();
    ASSERT_EQ(rows.size(), 1u);
    // The screen is told the ordered row, while pairCell found the cell by its natural pair.
    EXPECT_EQ(rows[0], std::make_pair(List::Pairs, orderedRow(4, 5)));
    EXPECT_EQ(screen->finishedCount, 1);
    // Nothing else measured, and a single-pair voltage leaves the front end and the speaker alone.
    EXPECT_EQ(pairCell(1, 2, DmmRow::Vdc).status, jobdb::ManualResults::kDmmNoValue);
    EXPECT_EQ(framesTo("AUC", 36), 1u) << "only the fixture's own set-up";
    EXPECT_FALSE(sim.smc().muted());
}

// Continuous mode is on to show that All ignores it: runToEnd returns, and finishedCount is 1.
TEST_F(DmmPassSim, AllOnAllPairsMeasuresOncePerFunctionAndSkipsWhereVoltageIsPresent) {
    std::vector<std::string> lines;
    std::mutex linesMutex;
    plat::DebugOutput::setSink([&](std::string_view text) {
        std::lock_guard lock(linesMutex);
        lines.emplace_back(text);
    });
    plat::DebugOutput::setEnabled(true);
    screen->test = DmmPass::kAll;
    screen->range = 0;
    screen->choice = DmmPass::kAllPairs;
    screen->debug = true;
    screen->continuous = true; // "All" runs once whatever the continuous setting
    runToEnd();
    plat::DebugOutput::setEnabled(false);
    plat::DebugOutput::resetSink();

    EXPECT_EQ(screen->finishedCount, 1);
    // Six blocks in this order mean each function is taken over every pair and wire before the
    // next function starts, not every function on each pair in turn.
    EXPECT_EQ(functionBlocks(sim.analogInstruments().dmmRequests()),
              (std::vector<std::uint8_t>{dmm::kVDC, dmm::kVAC, dmm::kIDC, dmm::kIAC, dmm::kRES, dmm::kCAP}));
    // 28 pairs times the 4 pair rows (VDC, VAC, RES, CAP) gives 112, each stored even when
    // skipped; 8 wires times IDC and IAC gives 16.
    EXPECT_EQ(rowsOf(List::Pairs), 28u * 4u);
    EXPECT_EQ(rowsOf(List::Currents), 8u * 2u);

    // 4-5 (-48 V) and 2-4 (5 V): resistance and capacitance stored as skipped, never read.
    for (auto [a, b] : {std::pair{4, 5}, std::pair{2, 4}}) {
        SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b));
        for (DmmRow row : {DmmRow::Res, DmmRow::Cap}) {
            const auto cell = pairCell(a, b, row);
            EXPECT_EQ(cell.status, dmm::kMarker);
            EXPECT_EQ(cell.value, 0);
            EXPECT_EQ(cell.range, 0);
        }
        const auto reads = readsOn(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b));
        EXPECT_EQ(std::count(reads.begin(), reads.end(), dmm::kRES), 0);
        EXPECT_EQ(std::count(reads.begin(), reads.end(), dmm::kCAP), 0);
    }
    EXPECT_FLOAT_EQ(valueOf(pairCell(4, 5, DmmRow::Vdc), F::Vdc), -48.0f);
    EXPECT_FLOAT_EQ(valueOf(pairCell(2, 4, DmmRow::Vdc), F::Vdc), 5.0f);
    // 6-7 (0.05 V DC, 0.1 V AC, 200 kOhm): resistance measured, capacitance skipped.
    EXPECT_NEAR(valueOf(pairCell(6, 7, DmmRow::Res), F::Res), 2e5f, 1e3f);
    EXPECT_EQ(pairCell(6, 7, DmmRow::Cap).status, dmm::kMarker);
    // An idle pair: open, so its capacitance is read (5.2 nF).
    EXPECT_EQ(pairCell(1, 2, DmmRow::Res).status & dmm::kOverRange, dmm::kOverRange);
    EXPECT_NEAR(valueOf(pairCell(1, 2, DmmRow::Cap), F::Cap), 5.2e-9f, 0.1e-9f);
    // Every wire of the connector received a DC current cell.
    for (int wire = 1; wire <= 8; ++wire)
        EXPECT_NE(wireCell(wire, jobdb::ManualResults::Idc).status, jobdb::ManualResults::kDmmNoValue)
            << wire;

    // Matches a debug line exactly: 8 characters, then the 5-character " ::\t\t" from position 8,
    // the text from 13, and "\r\n" at the end, so the length is 8 + text + 7. For "Starting VDC
    // test" (17 characters) that makes 32.
    auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.size() == 8 + text.size() + 7 && l.compare(8, 5, " ::\t\t") == 0 &&
                   l.compare(13, text.size(), text) == 0 && l.compare(l.size() - 2, 2, "\r\n") == 0;
        });
    };
    for (const char* step : {"VDC", "VAC", "IDC", "IAC", "RES", "CAP"})
        EXPECT_TRUE(has(std::string("Starting ") + step + " test")) << step;
    EXPECT_TRUE(has("Voltage levels above threshold -- skipping RES test"));
    EXPECT_TRUE(has("Resistance level below threshold -- skipping CAP test"));

    // The front end went to the DMM's input path and the speaker was silenced, then both came back.
    std::uint8_t mode = 0, level = 0;
    device->modeSelect.getMode(mode, level);
    EXPECT_EQ(mode, 0x02);
    EXPECT_EQ(level, 7);
    // Three AUC frames means the fixture's one plus two from the run.
    EXPECT_EQ(framesTo("AUC", 36), 3u);
    EXPECT_FALSE(sim.smc().muted());
    EXPECT_EQ(sim.smc().volume(), 20);
}

// Only the two pairs added to balancedPairs are read and stored; 3-6 gets no read at all.
TEST_F(DmmPassSim, BalancedPairsAreTheOnlyTargets) {
    ASSERT_EQ(device->balancedPairs.add(1, 2, 0, 0), 1);
    ASSERT_EQ(device->balancedPairs.add(4, 5, 0, 0), 1);
    screen->test = DmmPass::testOf(F::Vdc);
    screen->choice = DmmPass::kBalancedPairs;
    runToEnd();
    EXPECT_EQ(rowsOf(List::Pairs), 2u);
    EXPECT_FLOAT_EQ(valueOf(pairCell(4, 5, DmmRow::Vdc), F::Vdc), -48.0f);
    EXPECT_NE(pairCell(1, 2, DmmRow::Vdc).status, jobdb::ManualResults::kDmmNoValue);
    EXPECT_EQ(pairCell(3, 6, DmmRow::Vdc).status, jobdb::ManualResults::kDmmNoValue);
    EXPECT_FALSE(readsOn(1, 2).empty());
    EXPECT_FALSE(readsOn(4, 5).empty());
    EXPECT_TRUE(readsOn(3, 6).empty());
}

// Pair 0x090A holds no connector wire, so no IDC request is sent and nothing is stored, yet the
// run still reports finished.
TEST_F(DmmPassSim, SinglePairCurrentNeedsAWireOfTheConnector) {
    screen->test = DmmPass::testOf(F::Idc);
    screen->range = 1;
    screen->pair = 0x090A; // the banana leads
    runToEnd();
    EXPECT_EQ(rowsOf(List::Currents), 0u);
    for (int wire = 1; wire <= 8; ++wire)
        EXPECT_EQ(wireCell(wire, jobdb::ManualResults::Idc).status, jobdb::ManualResults::kDmmNoValue);
    const auto requests = sim.analogInstruments().dmmRequests();
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), [](const sim::DmmRequest& r) {
        return r.code == 29 && (r.functionByte & 0x38) == dmm::kIDC;
    }));
    EXPECT_EQ(screen->finishedCount, 1);

    // The primary wire of a connector pair is measured on its own, into its wire cell.
    screen->pair = 0x0306;
    runToEnd();
    int position = -1;
    device->wireMap.positionOfWire(3, &position);
    // The first run stored no row, so rows() holds just this run's single current row, at wire 3's
    // position in the wire order.
    EXPECT_EQ(screen->rows(), (std::vector<std::pair<List, int>>{{List::Currents, position}}));
    EXPECT_NE(wireCell(3, jobdb::ManualResults::Idc).status, jobdb::ManualResults::kDmmNoValue);
    // Wire 3 is read on its own, which the simulator records as the pair 3-3.
    EXPECT_FALSE(readsOn(3, 3).empty());
}

TEST_F(DmmPassSim, ShieldCellsAreStoredOnlyWithTheNewerMatrix) {
    // Mode 1 takes the selection out of the pairs view, so the fake screen answers with
    // referenceChoice. With setPlusHW(0) no shield cell is read, and with 1 every wire is.
    ASSERT_EQ(device->wirePairs.setPairMode(1, 0), 1);
    screen->test = DmmPass::testOf(F::Vdc);
    screen->referenceChoice = 0; // "All Available Wires"
    device->wirePairs.setPlusHW(0);
    runToEnd();
    EXPECT_EQ(rowsOf(List::Shield), 0u);
    for (int wire = 1; wire <= 8; ++wire)
        EXPECT_EQ(shieldCell(wire, DmmRow::Vdc).status, jobdb::ManualResults::kDmmNoValue);

    device->wirePairs.setPlusHW(1);
    runToEnd();
    // rowsOf counts both runs, but the first stored none, so these 8 rows, one per wire, come from
    // the second run; finishedCount of 2 is one per run.
    EXPECT_EQ(rowsOf(List::Shield), 8u);
    EXPECT_EQ(rowsOf(List::Pairs), 0u);
    for (int wire = 1; wire <= 8; ++wire)
        EXPECT_NE(shieldCell(wire, DmmRow::Vdc).status, jobdb::ManualResults::kDmmNoValue) << wire;
    EXPECT_EQ(screen->finishedCount, 2);
}

TEST_F(DmmPassSim, StopMidPassEndsAndPutsTheFrontEndBack) {
    screen->test = DmmPass::kAll;
    screen->choice = DmmPass::kAllPairs;
    start();
    // Waiting for three stored rows places the stop inside the All pass, while the speaker is
    // muted.
    ASSERT_TRUE(eventually([&] { return screen->rows().size() >= 3; }, 60000));
    EXPECT_EQ(sim.smc().muted(), true);
    worker.stop(3000);
    // waitDone(0) only checks that the run already ended within stop's 3000 ms; it does not wait
    // any longer.
    ASSERT_TRUE(worker.waitDone(0)) << "the run did not end within the screen's stop time-out";
    const std::size_t stored = screen->rows().size();
    // Fewer rows than a full All pass, 112 pair rows plus 16 current rows, shows the pass was cut
    // short.
    EXPECT_LT(stored, 28u * 4u + 16u);
    // A stopped measuring pass still reports finished once and restores the mode, level, mute and
    // volume.
    EXPECT_EQ(screen->finishedCount, 1);
    std::uint8_t mode = 0, level = 0;
    device->modeSelect.getMode(mode, level);
    EXPECT_EQ(mode, 0x02);
    EXPECT_EQ(level, 7);
    EXPECT_FALSE(sim.smc().muted());
    EXPECT_EQ(sim.smc().volume(), 20);
}

// A calibration run sends AUC frames beyond the fixture's one but no DMM request, and it is still
// running 100 ms later. When stopped it does not report finished, unlike a stopped measuring pass.
TEST_F(DmmPassSim, CalibrationOnlyWaitsForTheStop) {
    screen->test = DmmPass::kCalibration;
    start();
    ASSERT_TRUE(eventually([&] { return framesTo("AUC", 36) >= 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(worker.waitDone(0)) << "a calibration run lasts until it is stopped";
    worker.stop(3000);
    ASSERT_TRUE(worker.waitDone(0));
    EXPECT_EQ(screen->finishedCount, 0);
    EXPECT_TRUE(sim.analogInstruments().dmmRequests().empty());
    std::uint8_t mode = 0, level = 0;
    device->modeSelect.getMode(mode, level);
    EXPECT_EQ(mode, 0x02);
}

// In continuous mode, raising RunAdjustment by 1 moves the test pair to the next ordered row. The
// test waits until RunAdjustment and ReplyHold are back at 0, meaning the pass has taken the step.
TEST_F(DmmPassSim, OneKeyPressMovesOnePairAndStops) {
    screen->test = DmmPass::testOf(F::Vdc);
    screen->pair = 0x0405;
    screen->continuous = true;
    start();
    ASSERT_TRUE(eventually([&] { return screen->rows().size() >= 1; }));

    std::uint8_t nextA = 0, nextB = 0;
    ASSERT_TRUE(device->wireMap.pairToWires(orderedRow(4, 5) + 1, &nextA, &nextB));
    // Packs the wires the way the screen's pair is held, first wire in the high byte and second in
    // the low, as 0x0405 is 4-5.
    const std::uint16_t next = static_cast<std::uint16_t>(nextA << 8 | nextB);
    RunAdjustment.set(RunAdjustment.get() + 1.0, 1);
    ASSERT_TRUE(eventually([&] { return screen->pair.load() == next; }));
    ASSERT_TRUE(eventually([&] { return RunAdjustment.get() == 0.0 && ReplyHold.get() == 0; }));
    // Settled: the next pair is measured pass after pass, its cell filled, and the pair stays there.
    ASSERT_TRUE(eventually([&] {
        // Three reads on the new pair show it is measured pass after pass. The pair is checked
        // once more afterwards, so a single step does not keep moving.
        return readsOn(nextA, nextB).size() >= 3 &&
               pairCell(nextA, nextB, DmmRow::Vdc).status != jobdb::ManualResults::kDmmNoValue;
    }));
    EXPECT_EQ(screen->pair.load(), next);

    // Stepping back by 1 returns to 4-5, which must then be read three more times.
    RunAdjustment.set(RunAdjustment.get() - 1.0, 1);
    ASSERT_TRUE(eventually([&] { return screen->pair.load() == 0x0405; }));
    ASSERT_TRUE(eventually([&] { return RunAdjustment.get() == 0.0 && ReplyHold.get() == 0; }));
    const std::size_t before = readsOn(4, 5).size();
    ASSERT_TRUE(eventually([&] { return readsOn(4, 5).size() >= before + 3; }));
    EXPECT_EQ(screen->pair.load(), 0x0405);
    worker.stop(3000);
    EXPECT_TRUE(worker.waitDone(0));
}

TEST_F(DmmPassSim, KnobStopsAtTheEndsOfTheOrder) {
    screen->test = DmmPass::testOf(F::Vdc);
    screen->pair = 0x0102; // the first pair of the natural order
    screen->continuous = true;
    start();
    ASSERT_TRUE(eventually([&] { return screen->rows().size() >= 1; }));
    // From the first pair of the order, a step of -1 is taken and cleared but leaves the pair
    // where it was.
    RunAdjustment.set(-1.0, 1);
    ASSERT_TRUE(eventually([&] { return RunAdjustment.get() == 0.0 && ReplyHold.get() == 0; }));
    EXPECT_EQ(screen->pair.load(), 0x0102);
    worker.stop(3000);
}

TEST_F(DmmPassSim, ATestPairChangedWhileRunningIsMeasuredFromTheNextStep) {
    screen->test = DmmPass::testOf(F::Vdc);
    screen->pair = 0x0405;
    screen->continuous = true;
    start();
    ASSERT_TRUE(eventually([&] { return screen->rows().size() >= 1; }));
    // Changing only the atomic is enough: without a restart, the pass picks up 1-2 and stores its
    // row.
    screen->pair = 0x0102;
    ASSERT_TRUE(eventually([&] {
        const auto rows = screen->rows();
        return std::find(rows.begin(), rows.end(), std::make_pair(List::Pairs, orderedRow(1, 2))) !=
               rows.end();
    }));
    EXPECT_NE(pairCell(1, 2, DmmRow::Vdc).status, jobdb::ManualResults::kDmmNoValue);
    worker.stop(3000);
    EXPECT_TRUE(worker.waitDone(0));
    // A stopped continuous measuring run reports finished once.
    EXPECT_EQ(screen->finishedCount, 1);
}

TEST_F(DmmPassSim, APairsChoiceChangeStartsThePassAgain) {
    screen->test = DmmPass::kAll;
    screen->choice = DmmPass::kAllPairs;
    start();
    ASSERT_TRUE(eventually([&] { return screen->rows().size() >= 2; }, 60000));
    // Changing the pairs choice mid-run restarts the pass under the new choice. A single-pair All
    // pass ends by itself, so waitDone returns without a stop.
    screen->choice = DmmPass::kSinglePair;
    screen->pair = 0x0405;
    ASSERT_TRUE(worker.waitDone(120000));
    // The single pass after the change: every function once on 4-5, each stored.
    const auto rows = screen->rows();
    const auto row45 = std::make_pair(List::Pairs, orderedRow(4, 5));
    // At least 4 stores on 4-5 (VDC, VAC, RES, CAP) come from the single pass; the partial pass
    // before the change may have added more. RES is a marker because -48 V blocks it.
    EXPECT_GE(std::count(rows.begin(), rows.end(), row45), 4);
    EXPECT_EQ(pairCell(4, 5, DmmRow::Res).status, dmm::kMarker);
    EXPECT_EQ(screen->finishedCount, 1);
}

TEST_F(DmmPassSim, NoPairIsMeasuredButNothingIsStored) {
    // The operator answered Yes to "No pair selected.  Continue?".
    screen->test = DmmPass::testOf(F::Vdc);
    // With pair 0x0000 the pass still reads on 0-0 and finishes, but it reports no row.
    screen->pair = 0x0000;
    runToEnd();
    EXPECT_TRUE(screen->rows().empty());
    EXPECT_FALSE(readsOn(0, 0).empty());
    EXPECT_EQ(screen->finishedCount, 1);
}

TEST_F(DmmPassSim, ResistanceAloneIsMeasuredWhateverTheVoltage) {
    // The voltage check belongs to "All": chosen on its own, RES reads the 5 V pair too.
    screen->test = DmmPass::testOf(F::Res);
    screen->range = 5;
    screen->pair = 0x0204;
    runToEnd();
    const auto cell = pairCell(2, 4, DmmRow::Res);
    // The range chosen on the screen, 5, is the range stored.
    EXPECT_EQ(cell.range, 5);
    EXPECT_EQ(cell.status & dmm::kMarker, 0);
    EXPECT_NE(cell.status, jobdb::ManualResults::kDmmNoValue);
    const auto reads = readsOn(2, 4);
    EXPECT_GE(std::count(reads.begin(), reads.end(), dmm::kRES), 1);
}

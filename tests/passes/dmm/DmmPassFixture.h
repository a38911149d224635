/*
 * Builds every DMM pass test on DeviceSim. SetUp puts the device into the state the pass expects,
 * then creates the fake screen and the pass, so a test only sets the screen's atomics and calls
 * start or runToEnd. The fake screen answers the pass from atomics that a test may change while
 * the run is under way, and it records each stored row under a lock because the pass calls it from
 * the worker thread. The helpers read live cells back by natural pair or by wire, map wires to the
 * screen's ordered rows, count stored rows per list, and list the DMM functions the simulator saw
 * on a pair.
 */
#pragma once
// A DMM run against the in-process simulator: the device's features over the simulator's links, a
// results store of the test's own, a screen that answers from atomics and records what it is told,
// and the run on a worker thread with its waits shortened.

#include "passes/dmm/DmmPass.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"

#include "tests/passes/common/PassSimFixture.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace dmmpass_test {

class FakeScreen : public DmmPass::Screen {
public:
    // The screen keeps a reference to the device's wire-pair selection, so releasePasses drops it
    // before the device is destroyed.
    explicit FakeScreen(WirePairSelection& selection) : selection_(selection) {}

    std::atomic<std::uint8_t> test{DmmPass::testOf(DmmFunction::Vdc)};
    std::atomic<std::uint8_t> range{3};
    std::atomic<std::uint16_t> pair{0x0405};
    std::atomic<std::uint8_t> choice{DmmPass::kSinglePair}; // PairsMode
    std::atomic<std::uint8_t> referenceChoice{0};           // shield or earth "Wires To Test"
    std::atomic<bool> continuous{false};
    std::atomic<bool> debug{false};
    std::atomic<int> finishedCount{0};

    std::uint8_t testCode() const override { return test; }
    std::uint8_t rangeCode() const override { return range; }
    std::uint16_t testPair() const override { return pair; }
    void setTestPair(std::uint16_t p) override { pair = p; }
    std::uint8_t pairsMode() const override { return choice; }
    bool continuousMode() const override { return continuous; }
    // As the manual screens decide: the choice of the selection's pair mode.
    bool isPairModeReady() const override { return currentChoice() == (view() == 0 ? 2 : 1); }
    bool isAllSelected() const override { return currentChoice() == 0; }
    bool debugOutput() const override { return debug; }
    void rowStored(DmmList list, int row) override {
        std::lock_guard lock(mutex_);
        rows_.emplace_back(list, row);
    }
    void finished() override { ++finishedCount; }

    std::vector<std::pair<DmmList, int>> rows() const {
        std::lock_guard lock(mutex_);
        return rows_;
    }

private:
    // The selection's pair mode: 0 is the pairs view, and any other value makes the screen answer
    // with referenceChoice instead of choice.
    std::uint8_t view() const {
        std::uint8_t mode = 0, count = 0;
        selection_.getPairMode(mode, count);
        return mode;
    }
    std::uint8_t currentChoice() const { return view() == 0 ? choice.load() : referenceChoice.load(); }

    WirePairSelection& selection_;
    mutable std::mutex mutex_;
    std::vector<std::pair<DmmList, int>> rows_;
};

struct DmmPassSim : passtest::DeviceSim {
    // Passed to DmmPass::setWaitDivisor in SetUp to shorten the pass's waits. The setting is
    // static, so releasePasses puts it back to 1 before the next test.
    static constexpr std::uint32_t kWaitDivisor = 30;

    std::unique_ptr<FakeScreen> screen;
    jobdb::ManualResults results;
    std::unique_ptr<DmmPass> pass;

    void SetUp() override {
        DeviceSim::SetUp();
        if (HasFatalFailure()) return;
        // The matrix that reaches the shield and earth leads, as the start-up finds it on this board.
        device->wirePairs.applyHardwareVersion('G');
        // Settings that the pass reads are reset here, so one test's knob steps or choices do not
        // carry into the next. The key-press tests change RunAdjustment and ReplyHold and wait for
        // them to return to zero.
        device->dmm.setDirectPair(0);
        CapacitanceByDmm.set(1, 0);
        RunAdjustment.set(0.0, 0);
        ReplyHold.set(0, 0);
        // The volume of 20 and the front-end mode 0x02 at level 7 set here are the values the
        // tests expect back after a run. This set-up also accounts for the single AUC frame
        // counted before any run.
        ASSERT_EQ(device->volume.set(20, 5, nullptr), 1);
        ASSERT_EQ(device->modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        // Built after the device because it holds the device's wire-pair selection, and before the
        // pass, which is given it.
        screen = std::make_unique<FakeScreen>(device->wirePairs);
        pass = std::make_unique<DmmPass>(*screen, worker,
                                         DmmPass::Parts{device->dmm, device->wirePairs, device->wireMap,
                                                        device->balancedPairs, device->modeSelect,
                                                        device->volume, results});
        // Set once here, so start and runToEnd take no function, and each restart of the worker
        // runs the same pass again.
        body.run = [this] { pass->run(); };
        DmmPass::setWaitDivisor(kWaitDivisor);
    }
    // The divisor goes back first, then the pass is dropped before the screen it was built with.
    void releasePasses() override {
        DmmPass::setWaitDivisor(1);
        pass.reset();
        screen.reset();
    }

    void start() { ASSERT_EQ(worker.start(&body, 0, 3000), 1); }
    // Starts the run and waits for its end.
    void runToEnd(int timeoutMs = 120000) {
        start();
        ASSERT_TRUE(worker.waitDone(static_cast<std::uint32_t>(timeoutMs))) << "the run did not end";
    }

    // Results are held by natural pair index, not by the screen's row. wiresToNaturalPair turns
    // the two wires into that index, and the cell is read from the live set.
    jobdb::ManualResults::DmmGroup pairCell(int a, int b, int row) const {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return results.read(jobdb::ManualResults::Live,
                            [&](const jobdb::ManualResults::Parts& p) { return p.dmm.pairs[natural][row]; });
    }
    // Wires are numbered from 1, cells from 0.
    jobdb::ManualResults::DmmGroup wireCell(int wire, int row) const {
        return results.read(jobdb::ManualResults::Live,
                            [&](const jobdb::ManualResults::Parts& p) { return p.dmm.wires[wire - 1][row]; });
    }
    jobdb::ManualResults::DmmGroup shieldCell(int wire, int row) const {
        return results.read(jobdb::ManualResults::Live, [&](const jobdb::ManualResults::Parts& p) {
            return p.dmm.shield[wire - 1][row];
        });
    }
    // The screen's row for a pair follows the device's wire order. The row starts at -1 and is set
    // by wiresToPair.
    int orderedRow(int a, int b) const {
        int row = -1;
        device->wireMap.wiresToPair(a, b, &row);
        return row;
    }
    // Counts stored rows of one list over every run since SetUp, because the screen's record is
    // not cleared between runs.
    std::size_t rowsOf(DmmList list) const {
        std::size_t n = 0;
        for (const auto& [l, row] : screen->rows())
            if (l == list) ++n;
        return n;
    }
    // The pair is passed through WirePairSelection::toRelay before the simulator is asked which
    // functions it read on it.
    std::vector<std::uint8_t> readsOn(std::uint8_t a, std::uint8_t b) {
        WirePairSelection::toRelay(a, b);
        return sim.analogInstruments().dmmReadsOn(a, b);
    }
};

} // namespace dmmpass_test

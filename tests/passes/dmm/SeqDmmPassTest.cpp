// The sequence DMM run against the in-process simulator: the test-type choices decide what runs on
// which pairs, the safety rule keeps resistance and capacitance off live pairs, cells land in the
// current stage's block, and a stop or the end puts the front end back.

#include "passes/dmm/SeqDmmPass.h"

#include "passes/dmm/DmmResultCell.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmFormat.h"
#include "core/startup/Device.h"
#include "tests/sim_link/SimBoardsFixture.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <mutex>
#include <vector>

namespace {

using F = DmmFunction;

// Pair 1-2 carries 0.12 V, pair 3-6 500 kOhm, 4-5 the telephone line; the rest is open cable.
constexpr const char* kScenario = R"(
pair *-* vdc=0 vac=0 res=1e9 cap=3.5e-9
pair 1-2 vdc=0.12 vac=0.001 res=1e9 cap=5.2e-9
pair 3-6 vdc=0.001 vac=0.001 res=5e5 cap=5.2e-9
pair 4-5 vdc=-48 vac=0 res=1e7 cap=5.2e-9 idc=0.02
)";

// Answers the pass's screen calls from atomics, because the pass calls them on the worker thread
// while the test reads them on its own thread; it counts questions, stored rows and finished
// calls.
class FakeSeqDmmScreen : public SeqDmmPass::Screen {
public:
    std::atomic<int> stageNo{0};
    // The answer confirmUnmeasuredVoltage gives; a test sets it false to refuse the question.
    std::atomic<bool> consent{true};
    std::atomic<int> asked{0};
    std::atomic<int> finishedCount{0};
    // Starts true, so a run that disables the presets and forgets to enable them again leaves it
    // false.
    std::atomic<bool> presetsEnabled{true};
    std::atomic<int> stored{0};

    // The pass files its cells in the stage this reports: with 2 here, stage 0 stays empty.
    int stage() const override { return stageNo; }
    bool debugOutput() const override { return false; }
    void setPresetsEnabled(bool enabled) override { presetsEnabled = enabled; }
    bool confirmUnmeasuredVoltage() override {
        ++asked;
        return consent;
    }
    void rowStored(DmmList, int) override { ++stored; }
    void finished() override { ++finishedCount; }
};

// Runs the pass on the worker thread; pass must be set before the worker is started, which SetUp
// does.
struct Body : ThreadProxy {
    SeqDmmPass* pass = nullptr;
    void proxyThreadProc(std::uintptr_t) override { pass->run(); }
};

struct SeqDmmPassSim : simlink::SimBoards {
    std::unique_ptr<Device> device;
    FakeSeqDmmScreen screen;
    jobdb::SequenceResults results;
    ObservableByte pairsMode;
    Observable dataChanged;
    WorkerThread worker;
    std::unique_ptr<SeqDmmPass> pass;
    Body body;

    void SetUp() override {
        simlink::SimBoards::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        // The line model is parsed before the device is built and the links opened, so the first
        // readings already see the scenario.
        ASSERT_TRUE(sim.lineModel().parse(kScenario, error)) << error;
        device = std::make_unique<Device>(smc, com7);
        openLinks();
        if (HasFatalFailure()) return;
        // A known front end before the run: mode 0x02 at level 7 and volume 20 are what the tests
        // expect to find again once the run ends.
        device->dmm.setDirectPair(0);
        CapacitanceByDmm.set(1, 0);
        ASSERT_EQ(device->volume.set(20, 5, nullptr), 1);
        ASSERT_EQ(device->modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        results.setDmmDisplay(nullptr);
        pass = std::make_unique<SeqDmmPass>(
            screen, worker,
            SeqDmmPass::Parts{device->dmm, device->wirePairs, device->wireMap, device->balancedPairs,
                              device->modeSelect, device->volume, pairsMode, dataChanged, results});
        body.pass = pass.get();
        // Shortens the pass's waits so a full run fits the time limits; it is a class-wide
        // setting, so TearDown puts it back to 1 for the tests that follow.
        DmmPass::setWaitDivisor(30);
    }
    // The worker is stopped before the pass is reset, so no run is still using it; the pass is
    // built from the device's parts, so it goes before the device.
    void TearDown() override {
        worker.stop(5000);
        DmmPass::setWaitDivisor(1);
        pass.reset();
        device.reset();
        simlink::SimBoards::TearDown();
    }
    // The choices go into the results store, which the pass is given, and not into the pass
    // itself.
    void choose(SeqDmmPass::Choices c) { c.storeIn(results); }
    void runToEnd() {
        // A full run over 28 pairs with the waits divided by 30 may still take minutes, hence 180
        // s.
        ASSERT_EQ(worker.start(&body, 0, 3000), 1);
        ASSERT_TRUE(worker.waitDone(180000)) << "the run did not end";
    }
    // Turns two wire numbers into the natural pair index the results use; rows used here are 0 for
    // DC volts, 2 for resistance and 3 for capacitance.
    jobdb::ResultCell pairCell(int a, int b, int row, int stage = 0) {
        int natural = 0;
        WireMap::wiresToNaturalPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), &natural);
        jobdb::ResultCell c;
        results.stageAt(stage).getDmm()->getPairCell(natural, row, &c.value, &c.range, &c.state);
        return c;
    }
    float valueOf(const jobdb::ResultCell& c, DmmFunction f) { return dmmToValue(DmmResultCell::fromResultCell(c, f)); }
    // Counts the simulator's DMM reads of one function on a pair, to tell a skipped test from one
    // read and then discarded.
    std::size_t readsOf(std::uint8_t a, std::uint8_t b, std::uint8_t function) {
        WirePairSelection::toRelay(a, b);
        const auto reads = sim.analogInstruments().dmmReadsOn(a, b);
        return static_cast<std::size_t>(std::count(reads.begin(), reads.end(), function));
    }
};

} // namespace

TEST(SeqDmmSafetyRule, MissingValuesCountAsZeroOnlyWhenTheirTestWasNotMeantForThePair) {
    const DmmReading pending = DmmReading::pending(F::Vdc);
    // Never measured under another choice: 0 V, assumed; under the same choice: missing.
    const SeqDmmPass::RuleValue assumed = SeqDmmPass::ruleValue(pending, 0, 2);
    EXPECT_FALSE(assumed.missing);
    EXPECT_TRUE(assumed.assumed);
    EXPECT_TRUE(SeqDmmPass::ruleValue(pending, 2, 2).missing);
    // A measured voltage over range stays missing even when the choices differ.
    const DmmReading over{0, dmm::kOverRange, 3, F::Vdc};
    EXPECT_TRUE(SeqDmmPass::ruleValue(over, 1, 2).missing);

    using R = SeqDmmPass::RuleValue;
    // The cases fix the limits: resistance needs DC within ±0.1 V and AC within ±0.15 V, both
    // present; capacitance also needs resistance of at least 1 MOhm or missing, so 500 kOhm blocks
    // it and exactly 1e6 passes.
    struct Case {
        R vdc, vac, res;
        bool res_ok, cap_ok;
    };
    const Case cases[] = {
        {{false, 0.05f}, {false, 0.1f}, {true}, true, true},          // quiet, resistance missing
        {{false, 0.12f}, {false, 0.0f}, {true}, false, false},        // 0.12 V DC
        {{false, -0.1f}, {false, -0.15f}, {false, 1e6f}, true, true}, // on the limits
        {{false, 0.0f}, {false, 0.16f}, {true}, false, false},        // AC too high
        {{true}, {false, 0.0f}, {true}, false, false},                // VDC missing
        {{false, 0.0f}, {false, 0.0f}, {false, 5e5f}, true, false},   // 500 kOhm
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SeqDmmPass::allowsResistance(c.vdc, c.vac), c.res_ok) << c.vdc.value << " " << c.vac.value;
        EXPECT_EQ(SeqDmmPass::allowsCapacitance(c.vdc, c.vac, c.res), c.cap_ok) << c.res.value;
    }
}

TEST_F(SeqDmmPassSim, AllPairsFillTheStageAndSkipResAndCapOnLivePairs) {
    struct Counter : Observer {
        std::atomic<int> seen{0};
        void update(std::int32_t) override { ++seen; }
    } counter;
    // Counts every notification of the data change while the run goes; detached before reading so
    // the count is final.
    dataChanged.attach(&counter, 58, 0);
    screen.stageNo = 2;
    choose({2, 2, 2, 2, 1, 1});
    runToEnd();
    EXPECT_EQ(screen.finishedCount, 1);
    EXPECT_TRUE(screen.presetsEnabled);
    EXPECT_EQ(screen.asked, 0) << "every voltage was measured";
    // 28 pairs × 4 rows = 112, plus 8 × 2 = 16, gives 128 stored cells.
    EXPECT_EQ(screen.stored, 28 * 4 + 8 * 2);
    dataChanged.detach(&counter);
    EXPECT_EQ(counter.seen, 28 * 4 + 8 * 2) << "every stored cell is told to the DMM display";
    // Only the current stage received cells.
    EXPECT_FALSE(pairCell(7, 8, 0, 0).holdsValue());
    EXPECT_FLOAT_EQ(valueOf(pairCell(4, 5, 0, 2), F::Vdc), -48.0f);
    // 4-5 and 1-2 (0.12 V): resistance and capacitance skipped (state 8) and never read.
    for (auto [a, b] : {std::pair{4, 5}, std::pair{1, 2}}) {
        for (int row : {2, 3}) {
            const jobdb::ResultCell c = pairCell(a, b, row, 2);
            EXPECT_EQ(c.state, dmm::kMarker) << a << "-" << b << " row " << row;
            EXPECT_EQ(c.value, 0);
            EXPECT_EQ(c.range, 0);
        }
        EXPECT_EQ(readsOf(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), dmm::kRES), 0u);
    }
    // 3-6 at 500 kOhm: resistance measured, capacitance skipped; an open pair gets both.
    EXPECT_NEAR(valueOf(pairCell(3, 6, 2, 2), F::Res), 5e5f, 5e3f);
    EXPECT_EQ(pairCell(3, 6, 3, 2).state, dmm::kMarker);
    EXPECT_NEAR(valueOf(pairCell(7, 8, 3, 2), F::Cap), 3.5e-9f, 0.1e-9f);
    std::uint16_t v = 0;
    std::uint8_t r = 0, s = 0;
    // Wire index 3 is wire 4, which carries the 20 mA of pair 4-5.
    results.stageAt(2).getDmm()->getWireCell(3, 0, &v, &r, &s); // wire 4 carries the loop current
    EXPECT_NE(s, jobdb::ResultsLayout::kNoValueState);
    EXPECT_TRUE(results.isUnsaved());
    // The front end and the speaker are back.
    std::uint8_t mode = 0, level = 0;
    device->modeSelect.getMode(mode, level);
    EXPECT_EQ(mode, 0x02);
    EXPECT_EQ(level, 7);
    EXPECT_EQ(sim.smc().volume(), 20);
}

TEST_F(SeqDmmPassSim, ResWithoutVoltageTestsAsksOnceAndARefusalSkipsEveryPair) {
    // Only resistance is chosen, so the voltages count as assumed 0 V; the screen is asked once
    // for the whole run, not per pair.
    choose({0, 0, 2, 0, 0, 0});
    screen.consent = false;
    runToEnd();
    EXPECT_EQ(screen.asked, 1);
    EXPECT_EQ(pairCell(7, 8, 2).state, dmm::kMarker);
    EXPECT_EQ(readsOf(4, 5, dmm::kRES), 0u);

    // Stage 0 is cleared and the counter reset so the second run's cells and question are counted
    // alone.
    results.clear(0);
    screen.consent = true;
    screen.asked = 0;
    runToEnd();
    EXPECT_EQ(screen.asked, 1);
    // With the operator's consent the rule as written holds: RES reaches every pair, the live one too.
    EXPECT_NEAR(valueOf(pairCell(3, 6, 2), F::Res), 5e5f, 5e3f);
    // The assumed zeros let the rule pass, so even the -48 V pair 4-5 gets resistance reads.
    EXPECT_GT(readsOf(4, 5, dmm::kRES), 0u);
}

TEST_F(SeqDmmPassSim, BalancedChoiceMeasuresTheBalancedPairsAndRestoresThePairsMode) {
    // Only 7-8 and 4-5 are balanced pairs; with only DC volts chosen, one cell each gives 2
    // stored.
    ASSERT_EQ(device->balancedPairs.add(7, 8, 0, 0), 1);
    ASSERT_EQ(device->balancedPairs.add(4, 5, 0, 0), 1);
    pairsMode.set(2, 0);
    choose({1, 0, 0, 0, 0, 0});
    runToEnd();
    EXPECT_EQ(screen.stored, 2);
    EXPECT_FLOAT_EQ(valueOf(pairCell(4, 5, 0), F::Vdc), -48.0f);
    EXPECT_FALSE(pairCell(1, 2, 0).holdsValue());
    // The pairs mode ends at 2, the value it had before the run.
    EXPECT_EQ(pairsMode.get(), 2);
}

TEST_F(SeqDmmPassSim, StopMidRunEndsAndPutsTheFrontEndBack) {
    choose({2, 2, 2, 2, 1, 1});
    ASSERT_EQ(worker.start(&body, 0, 3000), 1);
    // Waits until a few cells are in, so the stop lands in the middle of the run.
    ASSERT_TRUE(eventually([&] { return screen.stored >= 3; }, 60000));
    worker.stop(3000);
    // A wait of 0 checks the run had already ended when stop returned within its 3000 ms.
    ASSERT_TRUE(worker.waitDone(0)) << "the run did not end within the screen's stop time-out";
    EXPECT_LT(screen.stored, 28 * 4 + 16);
    EXPECT_EQ(screen.finishedCount, 1);
    std::uint8_t mode = 0, level = 0;
    device->modeSelect.getMode(mode, level);
    EXPECT_EQ(mode, 0x02);
    EXPECT_FALSE(sim.smc().muted());
}

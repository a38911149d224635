#include "passes/classify/ClassifyPass.h"

#include "tests/passes/classify/ClassifyPassFixture.h"

#include <mutex>
#include <vector>

using classify_test::ClassifyFixture;
using jobdb::ResultCell;

namespace {

class FakeClassifyScreen : public passtest::RecordingScreen<ClassifyPass::Screen> {
public:
    bool debugOutput() const override { return false; }
};

} // namespace

class ClassifyPassTest : public ClassifyFixture {
protected:
    FakeClassifyScreen screen;
    ClassifyTable table;
    std::unique_ptr<ClassifyPass> pass;

    void SetUp() override {
        ClassifyFixture::SetUp();
        if (HasFatalFailure()) return;
        pass =
            std::make_unique<ClassifyPass>(screen, worker,
                                           ClassifyPass::Parts{device->fdr, device->fdrSweep, device->wireMap,
                                                               device->modeSelect, device->volume, table});
        body.run = [this] { pass->run(); };
    }
    void releasePasses() override { pass.reset(); }
    std::uint16_t balanceOf(int a, int b) const {
        return table.cell(ClassifyTable::Live, naturalOf(a, b), ClassifyTable::kBalanced).value;
    }
};

TEST_F(ClassifyPassTest, EveryPairGetsTheLineModelsBalanceAndADeadPairIsMarked) {
    table.clear(ClassifyTable::Live);
    runToEnd();
    EXPECT_EQ(screen.finishedCount.load(), 1);
    const std::vector<int> rows = screen.rows();
    ASSERT_EQ(rows.size(), 28u);
    for (int row = 0; row < 28; ++row)
        EXPECT_EQ(rows[static_cast<std::size_t>(row)], row) << "in the current pair order";
    // Scalars exactly; profiles through the calibrated profile, within a sample byte's step.
    EXPECT_EQ(balanceOf(1, 2), 120);
    EXPECT_EQ(balanceOf(3, 6), 240);
    EXPECT_EQ(balanceOf(2, 5), 400);
    EXPECT_NEAR(balanceOf(4, 5), 150, 2);
    EXPECT_NEAR(balanceOf(7, 8), 300, 4);
    const ResultCell dead = table.cell(ClassifyTable::Live, naturalOf(1, 8), ClassifyTable::kBalanced);
    EXPECT_TRUE(BalanceScale::isNoAnswer(dead)) << "given up after its sweeps, the pass went on";
    EXPECT_EQ(table.reference(), 120);
    EXPECT_TRUE(pass->passSucceeded());
    // 28 pairs, the first once more, the dead pair's further sweeps.
    EXPECT_EQ(sim.analogInstruments().sweepsStarted(), 28u + 1u + (LineBalanceMeter::kSweeps - 1u));
    EXPECT_EQ(pass->resentSweeps(), LineBalanceMeter::kSweeps - 1u);
    // Parked on the balance path at level 0, then put back; the speaker likewise.
    EXPECT_EQ(frontEnd(), std::make_pair(0x02, 7));
    EXPECT_EQ(framesTo("AUC", 36), 3u) << "the fixture's set-up, the park and the put-back";
    EXPECT_EQ(sim.smc().volume(), 20);
}

TEST_F(ClassifyPassTest, ASweepGoesOutWithTheBalanceSetUp) {
    device->wireMap.setAvailableWires(0x03, 0); // only 1-2
    runToEnd();
    std::vector<std::uint8_t> setup;
    for (const sim::FrameLogEntry& e : sim.frameLog().entries())
        if (e.board == "AUC" && e.code == 48 && e.direction == sim::FrameLogEntry::Direction::ToBoard)
            setup = e.head;
    ASSERT_EQ(setup.size(), 8u);
    EXPECT_EQ(setup[0], 208);
    EXPECT_EQ(setup[3], 4);
    EXPECT_EQ(setup[4], 10);
    EXPECT_EQ(setup[5] << 8 | setup[6], 1);
    EXPECT_EQ(setup[7], 512 >> 8);
    EXPECT_EQ(sim.analogInstruments().sweepsStarted(), 2u) << "the first pair is measured twice";
    EXPECT_EQ(screen.rows(), std::vector<int>{0});
}

TEST_F(ClassifyPassTest, NoPairAvailableMeasuresNothing) {
    device->wireMap.setAvailableWires(0x01, 0);
    runToEnd();
    EXPECT_TRUE(screen.rows().empty());
    EXPECT_EQ(table.reference(), 65535);
    EXPECT_EQ(sim.analogInstruments().sweepsStarted(), 0u);
    EXPECT_EQ(screen.finishedCount.load(), 1);
}

TEST_F(ClassifyPassTest, AStopEndsThePassAndPutsTheFrontEndBack) {
    DmmPass::setWaitDivisor(1);
    sim.analogInstruments().setResultDelayMs(150);
    start();
    ASSERT_TRUE(eventually([&] { return screen.rows().size() >= 2; }, 20000));
    worker.stop(5000);
    ASSERT_TRUE(worker.waitDone(10000));
    EXPECT_LT(screen.rows().size(), 28u);
    EXPECT_FALSE(pass->passSucceeded());
    EXPECT_EQ(screen.finishedCount.load(), 1);
    EXPECT_EQ(frontEnd(), std::make_pair(0x02, 7));
    EXPECT_EQ(sim.smc().volume(), 20);
}

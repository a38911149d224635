// The put-back of every pass that changes more than one board (the front end on the analog board, the
// speaker on the SMC): each board is put back on its own, so an analog board that falls silent as the
// run is stopped never keeps the speaker's level from the answering SMC within the leave-taking's bound.

#include "passes/classify/ClassifyPass.h"
#include "passes/classify/SeqClassifyPass.h"
#include "passes/dmm/DmmPass.h"
#include "passes/dmm/SeqDmmPass.h"

#include "core/model/BoardScheduler.h"
#include "jobdb/ManualResults.h"
#include "platform/base/Event.h"

#include "tests/passes/classify/ClassifyPassFixture.h"
#include "tests/passes/dmm/DmmPassFixture.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

using classify_test::ClassifyFixture;

namespace putback_test {

// A classification run ends on its own within a few seconds, its put-back reaching the boards: it is
// held at each pair it stores until the test has made a board silent (a loaded test thread may come
// late), then goes on.
plat::Event runMayGoOn{plat::Event::Reset::Manual, false};
constexpr std::uint32_t kHoldMs = 60000;

class QuietClassifyScreen : public passtest::RecordingScreen<ClassifyPass::Screen> {
public:
    bool debugOutput() const override { return false; }
    void pairStored(int row) override {
        runMayGoOn.wait(kHoldMs);
        RecordingScreen::pairStored(row);
    }
};

class QuietSeqClassifyScreen : public SeqClassifyPass::Screen {
public:
    std::uint8_t testOptions() const override { return 0xC0; }
    bool debugOutput() const override { return false; }
    void pairStored(int) override { runMayGoOn.wait(kHoldMs); }
    void balanceDone() override {}
    void finished() override {}
};

// Says yes to every question and keeps nothing.
class QuietSeqDmmScreen : public SeqDmmPass::Screen {
public:
    int stage() const override { return 0; }
    bool debugOutput() const override { return false; }
    void setPresetsEnabled(bool) override {}
    bool confirmUnmeasuredVoltage() override { return true; }
    void rowStored(DmmList, int) override {}
    void finished() override {}
};

Observable putBackChanged;

// What one row makes: the pass and what it uses, kept alive for the run, and the body's call.
struct Made {
    std::shared_ptr<void> keep;
    std::function<void()> run;
};

struct PassRow {
    std::string name;
    std::function<Made(Device&, WorkerThread&)> make;
};
inline void PrintTo(const PassRow& row, std::ostream* out) {
    *out << row.name;
}

template <class T> std::shared_ptr<T> keepTogether(std::shared_ptr<void>& keep, std::shared_ptr<T> part) {
    keep = std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<void>>>(keep, part);
    return part;
}

const PassRow kPasses[] = {
    {"ClassifyPass",
     [](Device& d, WorkerThread& worker) {
         Made m;
         auto screen = keepTogether(m.keep, std::make_shared<QuietClassifyScreen>());
         auto table = keepTogether(m.keep, std::make_shared<ClassifyTable>());
         auto pass = keepTogether(
             m.keep, std::make_shared<ClassifyPass>(
                         *screen, worker,
                         ClassifyPass::Parts{d.fdr, d.fdrSweep, d.wireMap, d.modeSelect, d.volume, *table}));
         m.run = [pass] { pass->run(); };
         return m;
     }},
    {"SeqClassifyPass",
     [](Device& d, WorkerThread& worker) {
         Made m;
         auto screen = keepTogether(m.keep, std::make_shared<QuietSeqClassifyScreen>());
         auto results = keepTogether(m.keep, std::make_shared<jobdb::SequenceResults>());
         auto pass = keepTogether(
             m.keep, std::make_shared<SeqClassifyPass>(
                         *screen, worker,
                         SeqClassifyPass::Parts{d.dmm, d.fdr, d.fdrSweep, d.wireMap, d.modeSelect, d.volume,
                                                *results, putBackChanged}));
         m.run = [pass] { pass->run(); };
         return m;
     }},
    {"DmmPass",
     [](Device& d, WorkerThread& worker) {
         Made m;
         auto screen = keepTogether(m.keep, std::make_shared<dmmpass_test::FakeScreen>(d.wirePairs));
         screen->test = DmmPass::testOf(DmmFunction::Res); // a test that parks the front end
         screen->continuous = true;                        // the run goes on until it is stopped
         auto results = keepTogether(m.keep, std::make_shared<jobdb::ManualResults>());
         auto pass = keepTogether(
             m.keep, std::make_shared<DmmPass>(*screen, worker,
                                               DmmPass::Parts{d.dmm, d.wirePairs, d.wireMap, d.balancedPairs,
                                                              d.modeSelect, d.volume, *results}));
         m.run = [pass] { pass->run(); };
         return m;
     }},
    {"SeqDmmPass",
     [](Device& d, WorkerThread& worker) {
         Made m;
         auto screen = keepTogether(m.keep, std::make_shared<QuietSeqDmmScreen>());
         auto results = keepTogether(m.keep, std::make_shared<jobdb::SequenceResults>());
         results->setDmmDisplay(nullptr);
         auto pairsMode = keepTogether(m.keep, std::make_shared<ObservableByte>());
         // Every test on every pair: the run goes on until it is stopped.
         SeqDmmPass::Choices{2, 2, 2, 2, 1, 1}.storeIn(*results);
         auto pass = keepTogether(
             m.keep, std::make_shared<SeqDmmPass>(*screen, worker,
                                                  SeqDmmPass::Parts{d.dmm, d.wirePairs, d.wireMap,
                                                                    d.balancedPairs, d.modeSelect, d.volume,
                                                                    *pairsMode, putBackChanged, *results}));
         m.run = [pass] { pass->run(); };
         return m;
     }},
};

} // namespace putback_test

using putback_test::Made;
using putback_test::PassRow;

class PassPutBack : public ClassifyFixture, public ::testing::WithParamInterface<PassRow> {
protected:
    // The bound the leave-taking gives a stopped run's put-back.
    static constexpr std::uint32_t kPutBackBoundMs = 800;
    Made made;

    void SetUp() override {
        putback_test::runMayGoOn.reset();
        ClassifyFixture::SetUp();
    }
    void TearDown() override {
        putback_test::runMayGoOn.set(); // nothing stays held
        ClassifyFixture::TearDown();
    }
    void releasePasses() override { made = {}; }
    // The run stopped once a board is silent, and let go if it was held.
    void stopTheRun() {
        worker.stopEvent().set();
        putback_test::runMayGoOn.set();
    }
    // The row's pass started; it has silenced the speaker.
    void startARunThatSilencesTheSpeaker() {
        made = GetParam().make(*device, worker);
        body.run = made.run;
        start();
        ASSERT_TRUE(eventually([&] { return sim.smc().muted(); }, 20000)) << "the run silenced the speaker";
    }
};

TEST_P(PassPutBack, AnAnsweringSmcGetsTheSpeakerBackWhileTheAnalogBoardIsSilent) {
    ASSERT_NO_FATAL_FAILURE(startARunThatSilencesTheSpeaker());
    sim.analog().setSilent(true);
    stopTheRun();
    // The leave-taking's bound: then whatever still puts the boards back is cut.
    if (!worker.waitDone(kPutBackBoundMs)) worker.cancelPutBack();
    ASSERT_TRUE(worker.waitDone(20000)) << "the run did not end";
    EXPECT_FALSE(sim.smc().muted());
    EXPECT_EQ(sim.smc().volume(), 20);
    EXPECT_GT(framesTo("AUC", 36), 1u) << "the front end's put-back was tried too";
}

TEST_P(PassPutBack, TheSmcIsLetGoOnceItsPartIsDoneWhileTheAnalogBoardIsStillTried) {
    ASSERT_NO_FATAL_FAILURE(startARunThatSilencesTheSpeaker());
    sim.analog().setSilent(true);
    stopTheRun();
    // The screen's put-back of the SMC may follow the body's at once: it does not wait for the analog
    // board's tries.
    ASSERT_TRUE(worker.boardReleased(BoardLines::kSmc).wait(20000));
    EXPECT_FALSE(sim.smc().muted());
    EXPECT_FALSE(worker.boardReleased(BoardLines::kAnalog).isSet()) << "the analog board is still tried";
    worker.cancelPutBack();
    ASSERT_TRUE(worker.waitDone(20000)) << "the run did not end";
    EXPECT_TRUE(worker.boardReleased(BoardLines::kAnalog).isSet());
}

TEST_P(PassPutBack, ASpeakerLevelASilentSmcMissedReachesItOnceItIsHeardAgain) {
    ASSERT_NO_FATAL_FAILURE(startARunThatSilencesTheSpeaker());
    sim.smc().setSilent(true);
    stopTheRun();
    if (!worker.waitDone(kPutBackBoundMs)) worker.cancelPutBack();
    ASSERT_TRUE(worker.waitDone(20000)) << "the run did not end";
    ASSERT_TRUE(sim.smc().muted()) << "the silent SMC got its level";

    sim.smc().setSilent(false);
    device->power.query(1, nullptr); // as the keep-alive asks a quiet board: it is heard again, once
    EXPECT_TRUE(eventually([&] { return !sim.smc().muted() && sim.smc().volume() == 20; }, 20000))
        << "the speaker stayed silenced";
}

// A volume key's level, asked as the run starts, has not reached the board yet (its request still
// waits on its line): the run gives back that level, not the one the board last reported.
TEST_P(PassPutBack, TheLevelGivenBackIsTheOneAskedLastThoughTheBoardHadNotTakenIt) {
    constexpr std::uint8_t kAsked = 33;
    ASSERT_EQ(sim.smc().volume(), 20);
    device->volume.newAsk(kAsked);
    ASSERT_NO_FATAL_FAILURE(startARunThatSilencesTheSpeaker());
    stopTheRun();
    ASSERT_TRUE(worker.waitDone(20000)) << "the run did not end";
    EXPECT_FALSE(sim.smc().muted());
    EXPECT_EQ(sim.smc().volume(), kAsked) << "the run gave back the level the board had before the key";
}

INSTANTIATE_TEST_SUITE_P(EveryPassOfTwoBoards, PassPutBack, ::testing::ValuesIn(putback_test::kPasses),
                         [](const ::testing::TestParamInfo<PassRow>& info) { return info.param.name; });

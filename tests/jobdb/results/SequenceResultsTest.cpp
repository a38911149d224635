/*
 * Tests SequenceResults in memory. A value set in one block raises the empty and unsaved flags of
 * that block's stage and of the sequence, and notifies their observers, while the other stages are
 * left alone. Further tests cover how stage numbers map to stages, what identity changes notify
 * and keep, and how copyTo, resetData, clear and replaceDataFrom treat data, flags and
 * notifications. Others run writes against clears from several threads, run CopySequenceTask under
 * a fake progress dialog, and check that closing the job database resets the global LiveSequence.
 * Watch guards count the notifications each observable level sends.
 */
#include "ResultsTestSupport.h"

#include "jobdb/CopySequenceTask.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SequenceGlobals.h"
#include "jobdb/SequenceResults.h"

#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"

#include "tests/core/model/FakeProgressDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace jobdb;
using jobdb::test::Watch;

namespace {

// Puts a value into every block of every stage.
void fillEveryBlock(SequenceResults& s) {
    // The spectrum and trace buffers hold a constant nonzero fill, so every copied record has
    // content that differs from a fresh one.
    std::array<std::uint8_t, ResultsLayout::kSpectrumBytes> spectrum{};
    spectrum.fill(0x5A);
    std::array<std::uint8_t, ResultsLayout::kFdrTraceBytes> trace{};
    trace.fill(0xA5);
    // Stage st writes to pair st with values offset by st. For example, stage 4 sets RF level 60 +
    // 4 = 64 on pair 4, which the CopySequenceTask test reads back. Every write passes 0 as its
    // last argument.
    for (int st = 0; st < 5; ++st) {
        StageResults& stage = s.stageAt(st);
        stage.getDmm()->setPairCell(st, 0, 1000 + st, 2, 'V', 0);
        stage.getDmm()->setWireCell(st, 1, 10 + st, 1, 'I', 0);
        stage.getAudio()->set(st, 100 + st, st, 0);
        stage.getRfSpectrum()->set(st, 1, spectrum.data(), 0);
        stage.getRfLevel()->set(st, 60 + st, 0);
        stage.getRfAntenna()->set(30 + st, 40 + st, 0);
    }
    // FDR exists only on stages 2, 3 and 4. Flag 1 carries one trace with a null second one, while
    // flag 3 carries two traces.
    s.getStageDisconnected()->getFdr()->set(2, 1, trace.data(), nullptr, 0);
    s.getStageOpenCircuit()->getFdr()->set(3, 3, trace.data(), trace.data(), 0);
    s.getStageEndOfLine()->getFdr()->set(4, 1, trace.data(), nullptr, 0);
    // These classify (pair 7, row 4) and NLJD (pair 8) values are the ones the copy test reads
    // back from the reference.
    s.getStageDisconnected()->getClassify()->setCell(7, 4, 321, 3, 'B', 0);
    s.getStageOpenCircuit()->getNljd()->set(8, 12, 300, 400, 0);
}

} // namespace

// The one DMM write here passes 1 as its last argument. The sequence and the open-circuit stage
// then each count exactly one notification, while the off-hook stage counts none.
TEST(SequenceResults, FlagsRollUpFromOneBlockToItsStageOnly) {
    auto s = std::make_unique<SequenceResults>();
    // A new store starts empty and saved.
    EXPECT_EQ(s->isEmpty(), 1);
    EXPECT_EQ(s->isUnsaved(), 0);
    Watch seqWatch(*s), stage3(*s->getStageOpenCircuit()), stage1(*s->getStageOffHook());
    s->getStageOpenCircuit()->getDmm()->setPairCell(4, 0, 12, 1, 'V', 1);
    EXPECT_EQ(s->isEmpty(), 0);
    EXPECT_EQ(s->isUnsaved(), 1);
    EXPECT_EQ(s->getStageOpenCircuit()->isEmpty(), 0);
    EXPECT_EQ(s->getStageOpenCircuit()->isUnsaved(), 1);
    // Stages 0, 1, 2 and 4 stay empty and saved, because the flags roll up only to the written
    // block's own stage.
    for (int st : {0, 1, 2, 4}) {
        EXPECT_EQ(s->stageAt(st).isEmpty(), 1);
        EXPECT_EQ(s->stageAt(st).isUnsaved(), 0);
    }
    EXPECT_EQ(seqWatch.count(), 1);
    EXPECT_EQ(stage3.count(), 1);
    EXPECT_EQ(stage1.count(), 0);
    // Saved through the block: the whole chain is saved again.
    s->getStageOpenCircuit()->getDmm()->markSaved();
    // markSaved on the block clears unsaved on the stage and the sequence too, but the sequence
    // stays non-empty because the data is still there.
    EXPECT_EQ(s->isUnsaved(), 0);
    EXPECT_EQ(s->isEmpty(), 0);
}

// Stages 0 to 3 map to their own stage. Any other value, such as 4, 9 or -1, returns the
// end-of-line stage.
TEST(SequenceResults, StageValuesOutside0To3SelectEndOfLine) {
    auto s = std::make_unique<SequenceResults>();
    EXPECT_EQ(&s->stageAt(4), s->getStageEndOfLine());
    EXPECT_EQ(&s->stageAt(9), s->getStageEndOfLine());
    EXPECT_EQ(&s->stageAt(-1), s->getStageEndOfLine());
    EXPECT_EQ(&s->stageAt(2), s->getStageDisconnected());
    // Which families a stage carries.
    const int counts[] = {5, 5, 7, 7, 6};
    for (int st = 0; st < 5; ++st) {
        EXPECT_EQ(static_cast<int>(s->stageAt(st).blocks().size()), counts[st]);
        for (TestFamily f : kAllFamilies)
            EXPECT_EQ(s->stageAt(st).block(f) != nullptr, stageCarries(st, f));
    }
}

TEST(SequenceResults, SetIdentityIgnoresADateOnlyChangeButKeepsTheDate) {
    auto s = std::make_unique<SequenceResults>();
    plat::SystemTime d1{};
    d1.wYear = 2024;
    plat::SystemTime d2 = d1;
    d2.wYear = 2025;
    Watch w(*s);
    // setIdentity returns 1 and notifies when the identity changes. The second call differs only
    // in its date, so it returns 0 and sends no notification, yet the getDate check shows the 2025
    // date was stored.
    EXPECT_EQ(s->setIdentity("North 'A'", 7, d1, nullptr, 1), 1);
    EXPECT_EQ(w.count(), 1);
    EXPECT_EQ(s->setIdentity("North 'A'", 7, d2, nullptr, 1), 0);
    EXPECT_EQ(w.count(), 1);
    EXPECT_EQ(s->getDate().wYear, 2025);
    EXPECT_EQ(s->getName(), "North 'A'");
    EXPECT_EQ(s->getSequenceId(), 7);
    s->setNote("n");
    s->setNoteLoaded(1);
    s->setVdcPairSet(2);
    // resetIdentity clears the name, id, target, note and note-loaded flag and sends one
    // notification (count 2). The VDC pair set keeps its value 2, and the IAC wire set, never set,
    // reads 0.
    s->resetIdentity();
    EXPECT_EQ(s->getName(), "");
    EXPECT_EQ(s->getSequenceId(), 0);
    EXPECT_EQ(s->getTarget(), nullptr);
    EXPECT_EQ(s->getNote(), "");
    EXPECT_EQ(s->isNoteLoaded(), 0);
    EXPECT_EQ(w.count(), 2);
    // The choices are not part of the identity.
    std::int32_t vdc = -1, iac = -1;
    s->getVdcPairSet(&vdc);
    s->getIacWireSet(&iac);
    EXPECT_EQ(vdc, 2);
    EXPECT_EQ(iac, 0);
}

TEST(SequenceResults, CopyToMovesEveryBlockButNoFlagsOrIdentity) {
    auto live = std::make_unique<SequenceResults>();
    auto ref = std::make_unique<SequenceResults>();
    fillEveryBlock(*live);
    live->setIdentity("live", 3, plat::SystemTime{}, nullptr, 0);
    Watch refWatch(*ref);
    // copyTo moves block data only. The reference keeps its own identity and flags and sends no
    // notification.
    live->copyTo(*ref);
    // The reference holds the data, yet still reports empty and saved: the copy does not
    // recompute flags.
    EXPECT_EQ(ref->isEmpty(), 1);
    EXPECT_EQ(ref->isUnsaved(), 0);
    EXPECT_EQ(refWatch.count(), 0);
    EXPECT_EQ(ref->getName(), "");
    for (int st = 0; st < 5; ++st)
        for (ResultBlock* b : ref->stageAt(st).blocks()) {
            SCOPED_TRACE(st);
            // After fillEveryBlock every block of every stage holds a value, so this check covers
            // all the families the reference carries.
            EXPECT_FALSE(b->holdsNoValueLocked());
        }
    std::uint16_t v = 0;
    std::uint8_t r = 0, state = 0;
    ref->getStageDisconnected()->getClassify()->getCell(7, 4, &v, &r, &state);
    EXPECT_EQ(v, 321);
    EXPECT_EQ(state, 'B');
    std::uint8_t power = 0;
    std::uint16_t second = 0, third = 0;
    ref->getStageOpenCircuit()->getNljd()->get(8, &power, &second, &third);
    EXPECT_EQ(third, 400);
    // resetData empties the data and leaves the flags as they are.
    live->resetData();
    // After resetData the flags still say non-empty and unsaved, so flags and data disagree until
    // something recomputes them.
    EXPECT_EQ(live->isEmpty(), 0);
    EXPECT_EQ(live->isUnsaved(), 1);
}

TEST(SequenceResults, ClearEmptiesAndTellsEveryLevelOnce) {
    auto s = std::make_unique<SequenceResults>();
    fillEveryBlock(*s);
    Watch seqWatch(*s), stageWatch(*s->getStageEndOfLine()), fdrWatch(*s->getStageEndOfLine()->getFdr());
    // clear(1) returns 0 here. Each watched level (sequence, end-of-line stage, its FDR block) is
    // notified exactly once, not once per cell.
    EXPECT_EQ(s->clear(1), 0);
    EXPECT_EQ(s->isEmpty(), 1);
    EXPECT_EQ(s->isUnsaved(), 0);
    EXPECT_EQ(seqWatch.count(), 1);
    EXPECT_EQ(stageWatch.count(), 1);
    EXPECT_EQ(fdrWatch.count(), 1);
}

TEST(SequenceResults, ReplaceDataTakesALoadedSequenceAndItsSavedState) {
    auto live = std::make_unique<SequenceResults>();
    auto staging = std::make_unique<SequenceResults>();
    live->getStageOnHook()->getAudio()->set(20, 5, 5, 0); // older data not in the loaded one
    live->setIdentity("old", 9, plat::SystemTime{}, nullptr, 0);
    fillEveryBlock(*staging);
    // The staging blocks are marked saved before the hand-over, so the live store ends up saved as
    // well.
    for (int st = 0; st < 5; ++st)
        for (ResultBlock* b : staging->stageAt(st).blocks())
            b->setUnsaved(0, 0);
    Watch seqWatch(*live), audioWatch(*live->getStageOnHook()->getAudio()), dmmDisplay(DmmDataChanged);
    live->replaceDataFrom(*staging);
    EXPECT_EQ(live->isEmpty(), 0);
    EXPECT_EQ(live->isUnsaved(), 0);
    std::uint32_t level = 0;
    live->getStageOnHook()->getAudio()->get(20, &level, nullptr);
    // Pair 20 held data only in the live store, and the replace leaves it at 65535, the empty
    // audio level. Pair 0 takes the staging value 100 + 0.
    EXPECT_EQ(level, 65535u);
    live->getStageOnHook()->getAudio()->get(0, &level, nullptr);
    EXPECT_EQ(level, 100u);
    EXPECT_EQ(live->getName(), "old"); // the identity is the caller's business
    EXPECT_EQ(seqWatch.count(), 1);
    EXPECT_EQ(audioWatch.count(), 1);
    // The DmmDataChanged observable counts the replace once as well, alongside the sequence and
    // the block.
    EXPECT_EQ(dmmDisplay.count(), 1);
}

TEST(SequenceResults, ConcurrentSetAndClearKeepFlagsTrueToTheData) {
    auto s = std::make_unique<SequenceResults>();
    std::atomic<bool> stop{false};
    // The writer sets DMM and spectrum cells on the off-hook stage with a last argument of 1,
    // while the reader polls a spectrum cell and isEmpty and the main thread clears 200 times.
    std::thread writer([&] {
        std::array<std::uint8_t, ResultsLayout::kSpectrumBytes> rec{};
        for (int i = 0; !stop; ++i) {
            s->getStageOffHook()->getDmm()->setPairCell(i % 28, i % 5, static_cast<std::uint16_t>(i), 1, 'V',
                                                        1);
            s->getStageOffHook()->getRfSpectrum()->set(i % 28, 1, rec.data(), 1);
        }
    });
    std::thread reader([&] {
        RfSpectrumResultBlock::Record out{};
        while (!stop) {
            std::uint8_t flag = 0;
            s->getStageOffHook()->getRfSpectrum()->get(3, &flag, &out);
            (void)s->isEmpty();
        }
    });
    for (int i = 0; i < 200; ++i)
        s->clear(1);
    stop = true;
    writer.join();
    reader.join();
    // Once the threads are joined, each block's empty flag must agree with whether it actually
    // holds no value, whichever of set or clear ran last.
    for (int st = 0; st < 5; ++st)
        for (ResultBlock* b : s->stageAt(st).blocks())
            EXPECT_EQ(b->isEmpty() == 1, b->holdsNoValueLocked());
    // A final clear(0) leaves the sequence empty and saved.
    s->clear(0);
    EXPECT_EQ(s->isEmpty(), 1);
    EXPECT_EQ(s->isUnsaved(), 0);
}

TEST(CopySequenceTask, CopiesLiveIntoReferenceUnderItsDialog) {
    plat::FakeUiLoop loop;
    // The fake loop gives the task's dialog a modal main window. setMainWindow(0) at the end
    // undoes this for later tests.
    progress_test::installModalMainWindow(loop);
    auto live = std::make_unique<SequenceResults>();
    auto ref = std::make_unique<SequenceResults>();
    fillEveryBlock(*live);
    CopySequenceTask task(*live, *ref, std::make_unique<progress_test::FakeProgressDialog>());
    EXPECT_STREQ(CopySequenceTask::kDialogTitle, "Copying Sequence Data");
    // post() returns 1 once the copy has run. The reference then holds live's stage 4 RF level of
    // 64.
    EXPECT_EQ(task.post(), 1);
    std::uint16_t level = 0;
    ref->getStageEndOfLine()->getRfLevel()->get(4, &level);
    EXPECT_EQ(level, 64);
    plat::setMainWindow(0);
}

// LiveSequence is a process-wide store. Closing the JobDatabase instance resets its identity and
// data and leaves it empty and saved.
TEST(SequenceGlobals, ClosingTheJobForgetsTheLiveSequence) {
    LiveSequence.setIdentity("open", 4, plat::SystemTime{}, nullptr, 0);
    LiveSequence.getStageOnHook()->getRfLevel()->set(1, 7, 0);
    JobDatabase::instance().close();
    EXPECT_EQ(LiveSequence.getSequenceId(), 0);
    EXPECT_EQ(LiveSequence.getName(), "");
    EXPECT_EQ(LiveSequence.isEmpty(), 1);
    EXPECT_EQ(LiveSequence.isUnsaved(), 0);
}

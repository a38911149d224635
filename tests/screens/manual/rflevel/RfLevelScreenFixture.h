#pragma once
// A screen of the RF level family (RF level, antenna, NLJD; manual or sequence) over the in-process
// simulator (ScreenOnSimulator), on pair 4-5 with all eight wires and no RF level results yet.

#include "tests/screens/support/ScreenOnSimulator.h"
#include "tests/screens/support/SqliteTool.h"

#include "jobdb/ManualResults.h"
#include "jobdb/SequenceGlobals.h"

namespace rflevelscreen_test {

using screentest::sqliteTool;

template <class S> class RfLevelScreenTest : public screentest::ScreenOnSimulator<S> {
protected:
    void prepare(Device& d) override {
        d.wirePairs.applyHardwareVersion('G');
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        d.wireMap.setAvailableWires(0xFF, 0);
        this->manualSettings(d, 4, 5);
        for (auto set : {jobdb::ManualResults::Live, jobdb::ManualResults::Reference})
            jobdb::ManualResults::global().resetPart(jobdb::ManualResults::Test::RfLevel, set);
    }
    void restore() override { ShellSettings::instance().compareMode.set(0, 0); }
};

// The sequence screens of the family in the given stage, compared with it, with a fresh live and
// reference sequence.
template <class S, int Stage> class SeqRfLevelScreenTest : public RfLevelScreenTest<S> {
protected:
    void SetUp() override {
        ShellSettings& s = ShellSettings::instance();
        s.currentStage.set(Stage, 0);
        s.seqCompareMode.set(0, 0);
        s.seqCompareDifference.set(0, 0);
        s.seqCompareSource.set(0, 0);
        s.seqCompareStage.set(Stage, 0);
        jobdb::LiveSequence.clear(0);
        jobdb::ReferenceSequence.clear(0);
        RfLevelScreenTest<S>::SetUp();
    }
    void TearDown() override {
        RfLevelScreenTest<S>::TearDown();
        ShellSettings::instance().seqCompareMode.set(0, 0);
        jobdb::LiveSequence.clear(0);
        jobdb::ReferenceSequence.clear(0);
    }
};

} // namespace rflevelscreen_test

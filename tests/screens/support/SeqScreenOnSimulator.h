#pragma once
// A sequence test screen over the in-process simulator (ScreenOnSimulator) with a fresh live sequence:
// a run is over once the test has stopped and the pass's body has returned.

#include "tests/screens/support/ScreenOnSimulator.h"

#include "jobdb/SequenceGlobals.h"

namespace screentest {

template <class S> class SeqScreenOnSimulator : public ScreenOnSimulator<S> {
protected:
    void TearDown() override {
        ScreenOnSimulator<S>::TearDown();
        ShellSettings::instance().seqCompareMode.set(0, 0);
        jobdb::LiveSequence.clear(0);
    }

    // The sequence screens' start: the stage, no compare, an empty live sequence of no job.
    static void sequenceSettings(int stage) {
        ShellSettings& s = ShellSettings::instance();
        s.currentStage.set(stage, 0);
        s.seqCompareMode.set(0, 0);
        jobdb::LiveSequence.clear(0);
        jobdb::LiveSequence.resetIdentity();
    }
    // The compare view's B side: the source (0 live, 1 reference) and its stage.
    static void compareWith(int source, int stage) {
        ShellSettings::instance().seqCompareSource.set(source, 0);
        ShellSettings::instance().seqCompareStage.set(stage, 0);
    }

    bool idle() override { return !this->running() && !this->screen->worker().bodyRunning(); }
    bool waitIdle(int ms = 240000) { return ScreenOnSimulator<S>::waitIdle(ms); }
};

} // namespace screentest

#pragma once
// One test's button under a stage on the Sequence page: the test's name and, on the right, "Empty" or
// "Unsaved" on the colour of its result block. The five tests every stage carries follow the selected
// stage (read at each call); the extra tests of a stage (FDR, Classify, NLJD) keep their own. A tap
// posts the main menu's command of that test in that stage. The button observes the block it attached
// to and detaches from that one, whatever stage is selected by then.

#include "screens/panels/StatusIndicator.h"

namespace jobdb {
class ResultBlock;
}

class TestResultButton : public StatusIndicator {
public:
    // The tests in the page's order; the button's child id is 2000 + test, its event 36 + test.
    enum Test { Dmm, Audio, RfSpectrum, RfLevel, RfAntenna, Fdr, Classify, Nljd, TestCount };
    static constexpr int kFirstId = 2000;
    static constexpr int kFollowsSelection = -1;

    TestResultButton(Test test, int stage = kFollowsSelection) : test_(test), fixedStage_(stage) {}

    static const char* name(Test test);
    // The main menu's command of a test in a stage; 0 where the stage has no such test.
    static int command(Test test, int stage);

    Test test() const { return test_; }
    // The stage the button stands for now: its own, or the selected one.
    int stage() const;
    // 2 when the block is unsaved, plus 1 when it is empty; 0 without a block.
    int state() const;
    void onTap();
    // The block observed now, null when none.
    const jobdb::ResultBlock* attachedBlock() const { return attached_; }

    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override { onTap(); }

private:
    jobdb::ResultBlock* blockNow() const;

    const Test test_;
    const int fixedStage_;
    jobdb::ResultBlock* attached_ = nullptr;
};

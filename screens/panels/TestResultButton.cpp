/*
 * Links each test and stage to a main-menu command and to the live sequence's result block for
 * that test family in that stage. The button is drawn from that block's unsaved and empty flags.
 * stage() gives the fixed stage or the shell's selected one. blockNow() resolves the block from
 * that stage. attachSources() moves the observation to the block resolved now, detaching from the
 * old block first.
 */
#include "screens/panels/TestResultButton.h"

#include "screens/panels/StageButton.h"

#include "core/model/EventIds.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"
#include "ui/ShellSettings.h"

namespace {

// By test, then stage (On-hook .. End of Line).
constexpr int kCommands[TestResultButton::TestCount][5] = {
    {32782, 32787, 32793, 32800, 32808}, // DMM
    {32786, 32792, 32797, 32804, 32812}, // Audio
    {32783, 32788, 32794, 32801, 32809}, // RF Spectrum
    {32784, 32790, 32795, 32802, 32810}, // RF Level
    {32785, 32791, 32796, 32803, 32811}, // RF Antenna Level
    {0, 0, 32798, 32805, 32813},         // FDR
    {0, 0, 32799, 0, 0},                 // Classify
    {0, 0, 0, 32806, 0},                 // NLJD
};

} // namespace

const char* TestResultButton::name(Test test) {
    static const char* const kNames[TestCount] = {"DMM",   "Audio", "RF Spectrum", "RF Level", "RF Antenna Level",
                                                  "FDR",   "Classify", "NLJD"};
    // A test outside the table gets an empty name instead of an out-of-range read.
    return test >= 0 && test < TestCount ? kNames[test] : "";
}

int TestResultButton::command(Test test, int stage) {
    // Stages run from 0 to 4, one kCommands column each. Outside that range, or at a 0 entry such
    // as FDR in stage 0, the result is 0 and onTap posts nothing.
    if (test < 0 || test >= TestCount || stage < 0 || stage > 4) return 0;
    return kCommands[test][stage];
}

int TestResultButton::stage() const {
    return fixedStage_ != kFollowsSelection ? fixedStage_ : ShellSettings::instance().selectedStage.get();
}

jobdb::ResultBlock* TestResultButton::blockNow() const {
    const int s = stage();
    if (s < 0 || s > 4) return nullptr;
    // The Test value is cast straight to the block's test family, so the enum order is taken as
    // the family order.
    return jobdb::LiveSequence.stageAt(s).block(static_cast<jobdb::TestFamily>(test_));
}

int TestResultButton::state() const {
    const jobdb::ResultBlock* block = blockNow();
    if (!block) return 0;
    // Example: a block that is both unsaved and empty gives 2 + 1 = 3; draw shows it as Empty
    // because it tests bit 1 first.
    return (block->isUnsaved() ? 2 : 0) + (block->isEmpty() ? 1 : 0);
}

void TestResultButton::onTap() {
    const int id = command(test_, stage());
    if (id != 0) plat::postMessage(plat::mainWindow(), plat::WM_COMMAND, static_cast<plat::WParam>(id), 0);
}

void TestResultButton::attachSources() {
    jobdb::ResultBlock* block = blockNow();
    // When the block resolved now is the one already observed, nothing changes, so repeated calls
    // move the observer only when the stage picks a different block.
    if (block == attached_) return;
    detachSources();
    if (!block) return;
    // Each test has its own event id, ResultBlockFirst plus the test index.
    block->attach(this, EventId::ResultBlockFirst + test_, 1);
    attached_ = block;
}

void TestResultButton::detachSources() {
    if (attached_) attached_->detach(this);
    attached_ = nullptr;
}

void TestResultButton::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    const int s = state();
    dc.fillSolidRect(rc, StageButton::colour((s & 2) != 0, (s & 1) != 0));
    const plat::Rect inner{rc.left + 2, rc.top, rc.right - 2, rc.bottom};
    text(dc, windowText(), inner, plat::DT_LEFT, 0xFFFFFF);
    const char* mark = (s & 1) ? "Empty" : (s & 2) ? "Unsaved" : "";
    if (*mark) text(dc, mark, inner, plat::DT_RIGHT, 0xFFFFFF);
}

/*
 * Builds four status indicators and five stage buttons, each stage with a bar of test buttons, as
 * child windows with ids counted from kFirstChildId, and lays them out by hand on each WM_SIZE. A
 * tapped stage button sets selectedStage in the shell settings; the SelectedStage event that
 * follows makes selectStage move the observation and the shown bar to that stage. Open, Save, Save
 * as and Clear post WM_COMMAND to the main window and are enabled from whether a test runs, the
 * job database, the live sequence and the current target. attachHooks and detachHooks pair the
 * observations of the panel and its children, guarded by attached_.
 */
#include "screens/panels/PanelSequence.h"

#include "resources/dialogs/panels/PanelTemplates.h"
#include "screens/panels/JobIndicator.h"
#include "screens/panels/LocationIndicator.h"
#include "screens/panels/SequenceNameIndicator.h"
#include "screens/panels/TargetIndicator.h"
#include "ui/ShellSettings.h"

#include "core/model/CurrentTarget.h"
#include "core/model/EventIds.h"
#include "core/model/JobTreeNode.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SequenceGlobals.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"

using T = PanelTemplates;

namespace {

// Indexed by stage number, 0 to 4.
constexpr const char* kStageNames[PanelSequence::kStageCount] = {"On-hook", "Off-hook", "Disconnected",
                                                                 "Open Circuit", "End of Line"};
// The indicators' child ids and rows: job, sequence name, location, target.
constexpr int kIndicatorTop[4] = {2, 56, 20, 38};

// Indicators take ids 2000 to 2003; stage s takes 2004 + 2s for its button and the next id for its
// bar, so stage 2 uses 2008 and 2009.
int stageButtonId(int stage) {
    return PanelSequence::kFirstChildId + 4 + 2 * stage;
}

} // namespace

PanelSequence::PanelSequence(plat::Window* parent) : Panel(T::kSequence, parent) {
    PanelTemplates::registerAll();
    // This order is the order of kIndicatorTop and of the events reset gives them.
    indicators_ = {std::make_unique<JobIndicator>(), std::make_unique<SequenceNameIndicator>(),
                   std::make_unique<LocationIndicator>(), std::make_unique<TargetIndicator>()};
    for (int s = 0; s < kStageCount; ++s) {
        stages_[static_cast<std::size_t>(s)] = std::make_unique<StageButton>(s);
        bars_[static_cast<std::size_t>(s)] = std::make_unique<StageButtonBar>(s);
    }
}

PanelSequence::~PanelSequence() {
    detachHooks();
}

bool PanelSequence::onInitDialog() {
    Panel::onInitDialog();
    // Children are created with empty rectangles; layoutIndicators and layoutStages give them
    // their places.
    for (std::size_t i = 0; i < indicators_.size(); ++i)
        indicators_[i]->create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{}, this,
                               kFirstChildId + static_cast<int>(i));
    for (int s = 0; s < kStageCount; ++s) {
        StageButton& button = *stages_[static_cast<std::size_t>(s)];
        button.create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{}, this, stageButtonId(s));
        button.setWindowText(kStageNames[s]);
        // Only stage 0's bar starts visible, which matches shownStage_ = 0 just below.
        const std::uint32_t shown = s == 0 ? plat::WS_VISIBLE : 0;
        bars_[static_cast<std::size_t>(s)]->create(plat::WS_CHILD | shown, plat::Rect{}, this, stageButtonId(s) + 1);
    }
    shownStage_ = 0;
    attachOwnerDrawButton(open_, T::kSequenceOpenId);
    attachOwnerDrawButton(save_, T::kSequenceSaveId);
    attachOwnerDrawButton(saveAs_, T::kSequenceSaveAsId);
    attachOwnerDrawButton(clear_, T::kSequenceClearId);
    layoutIndicators();
    layoutStages();
    return true;
}

plat::LResult PanelSequence::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    // A stage button reports a tap with its child id in wParam.
    if (message == StageButton::kTapped) {
        onStageTapped(static_cast<int>(w));
        return 0;
    }
    const plat::LResult result = Panel::windowProc(message, w, l);
    if (message == plat::WM_SIZE) {
        layoutIndicators();
        layoutStages();
    }
    return result;
}

void PanelSequence::layoutIndicators() {
    const int width = clientRect().width();
    // Each indicator gets a full-width row at its own top, so on screen the order is job,
    // location, target, sequence name.
    for (std::size_t i = 0; i < indicators_.size(); ++i)
        if (indicators_[i]->exists())
            indicators_[i]->moveWindow(plat::Rect::fromXywh(0, kIndicatorTop[i], width, kRowHeight), true);
}

void PanelSequence::layoutStages() {
    const int width = clientRect().width();
    // For example, stage 0's button sits at 76 and its bar at 94; with that bar shown at height h,
    // stage 1's button sits at 96 + h, otherwise at 96.
    int y = kStagesTop;
    for (int s = 0; s < kStageCount; ++s) {
        StageButton& button = *stages_[static_cast<std::size_t>(s)];
        StageButtonBar& bar = *bars_[static_cast<std::size_t>(s)];
        if (button.exists()) button.moveWindow(plat::Rect::fromXywh(0, y, width, kRowHeight), true);
        y += kRowHeight;
        // Hidden bars are moved too; only the shown stage's bar takes room.
        bar.place(plat::Rect::fromXywh(0, y, width, bar.height()));
        if (s == shownStage_) y += bar.height();
        bar.show(s == shownStage_);
        y += kStageGap;
    }
}

void PanelSequence::onStageTapped(int childId) {
    // An id that matches no stage button is ignored.
    for (int s = 0; s < kStageCount; ++s)
        if (childId == stageButtonId(s)) {
            // Only the setting changes here; the SelectedStage event it raises redraws the panel.
            ShellSettings::instance().selectedStage.set(s, 1);
            return;
        }
}

void PanelSequence::onCommand(int id, int code) {
    if (code == plat::BN_CLICKED) {
        // Any other clicked id maps to 0 and falls through to Panel.
        const int command = id == T::kSequenceOpenId     ? kOpenCommand
                            : id == T::kSequenceSaveId   ? kSaveCommand
                            : id == T::kSequenceSaveAsId ? kSaveAsCommand
                            : id == T::kSequenceClearId  ? kClearCommand
                                                         : 0;
        if (command != 0) {
            plat::postMessage(plat::mainWindow(), plat::WM_COMMAND, static_cast<plat::WParam>(command), 0);
            return;
        }
    }
    Panel::onCommand(id, code);
}

void PanelSequence::updateButtons() {
    // Clear needs only an idle test; Open also needs an open job database, Save a live sequence
    // with a nonzero id, and Save as a current target with a nonzero row id.
    const bool idle = ShellSettings::instance().testRunning.get() == 0;
    const bool job = idle && jobdb::JobDatabase::instance().isOpen();
    const JobTreeNode* target = CurrentTarget::instance().get();
    clear_.setEnabled(idle);
    open_.setEnabled(job);
    save_.setEnabled(job && jobdb::LiveSequence.getSequenceId() != 0);
    saveAs_.setEnabled(job && target != nullptr && target->getRowId() != 0);
}

void PanelSequence::selectStage() {
    const int selected = ShellSettings::instance().selectedStage.get();
    const bool changed = selected != shownStage_;
    // The old bar stops observing and hides only when the stage really changes.
    if (changed && shownStage_ >= 0 && shownStage_ < kStageCount) {
        bars_[static_cast<std::size_t>(shownStage_)]->detachSources();
        bars_[static_cast<std::size_t>(shownStage_)]->show(false);
    }
    shownStage_ = selected;
    // A stage outside 0..4 shows no bar and attaches none.
    if (shownStage_ >= 0 && shownStage_ < kStageCount) bars_[static_cast<std::size_t>(shownStage_)]->attachSources();
    // The rows below move only when the shown bar changed, since only that bar takes room.
    if (changed) layoutStages();
}

void PanelSequence::update(std::int32_t eventId) {
    // The four button-related events all end in updateButtons; any other event is ignored.
    switch (eventId) {
    case EventId::TestRunning:
    case EventId::JobDatabase:
    case EventId::SequenceResults:
    case EventId::CurrentTarget:
        updateButtons();
        return;
    case EventId::SelectedStage:
        selectStage();
        return;
    default:
        return;
    }
}

void PanelSequence::reset() {
    Panel::reset();
    // Each indicator is given its own event once so it shows the current value before any change
    // arrives.
    indicators_[0]->update(EventId::JobDatabase);
    indicators_[1]->update(EventId::SequenceResults);
    indicators_[2]->update(EventId::CurrentLocation);
    indicators_[3]->update(EventId::CurrentTarget);
    update(EventId::TestRunning);
}

void PanelSequence::attachHooks() {
    Panel::attachHooks();
    // attached_ keeps a second attach from registering the panel and its children twice.
    if (attached_) return;
    attached_ = true;
    for (auto& indicator : indicators_)
        indicator->attachSources();
    for (auto& stage : stages_)
        stage->attachSources();
    ShellSettings& s = ShellSettings::instance();
    s.selectedStage.attach(this, EventId::SelectedStage, 1);
    s.testRunning.attach(this, EventId::TestRunning, 1);
    jobdb::JobDatabase::instance().attach(this, EventId::JobDatabase, 1);
    jobdb::LiveSequence.attach(this, EventId::SequenceResults, 1);
    CurrentTarget::instance().attach(this, EventId::CurrentTarget, 1);
    // The bars are not attached above; this event attaches the selected stage's bar through
    // selectStage.
    update(EventId::SelectedStage);
}

void PanelSequence::detachHooks() {
    if (attached_) {
        attached_ = false;
        for (auto& indicator : indicators_)
            indicator->detachSources();
        for (auto& stage : stages_)
            stage->detachSources();
        // Every bar is detached, since any one of them may be the attached one.
        for (auto& bar : bars_)
            bar->detachSources();
        ShellSettings& s = ShellSettings::instance();
        s.selectedStage.detach(this);
        s.testRunning.detach(this);
        jobdb::JobDatabase::instance().detach(this);
        jobdb::LiveSequence.detach(this);
        CurrentTarget::instance().detach(this);
    }
    Panel::detachHooks();
}

/*
 * Shows the sequence compare settings held in the shell settings, with the mode and difference
 * handled by CompareViewPanel and the source and stage here, and enables its controls from
 * CompareRules for the active test kind, whether a test runs and whether the job database is open.
 * Each setting's event redraws only what that setting affects; reset replays four events to draw
 * everything. For test kinds 1 to 9 it asks the main window to show the compare page instead.
 */
#include "screens/panels/PanelSequenceCompare.h"

#include "resources/dialogs/panels/PanelTemplates.h"
#include "screens/panels/CompareRules.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "jobdb/JobDatabase.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"

using T = PanelTemplates;

namespace {

// The test kind on which leaveDifferenceForClassify acts.
constexpr int kClassify = 18;

} // namespace

PanelSequenceCompare::PanelSequenceCompare(plat::Window* parent)
    : CompareViewPanel(T::kSequenceCompare, parent,
                       {ShellSettings::instance().seqCompareMode, EventId::SeqCompareMode,
                        ShellSettings::instance().seqCompareDifference, EventId::SeqCompareDifference}) {
    PanelTemplates::registerAll();
    watch(ShellSettings::instance().seqCompareSource, EventId::SeqCompareSource);
}

PanelSequenceCompare::~PanelSequenceCompare() {
    detachHooks();
}

bool PanelSequenceCompare::onInitDialog() {
    Panel::onInitDialog();
    attachOwnerDrawButton(liveToRef_, T::kLiveToRefId);
    attachOwnerDrawButton(recall_, T::kRecallToRefId);
    attachOwnerDrawButton(clearRef_, T::kClearRefId);
    attachControl(stage_, T::kCompareStageId);
    setControlFont(T::kBCaptionId, AppFonts::tahoma10Bold(), true);
    return true;
}

void PanelSequenceCompare::leaveDifferenceForClassify() {
    ShellSettings& s = ShellSettings::instance();
    // With test kind 18 active, a compare mode of 2 is set back to 0.
    if (ActiveTestKind.get() == kClassify && s.seqCompareMode.get() == 2) s.seqCompareMode.set(0, 1);
}

void PanelSequenceCompare::enable() {
    const CompareRules::Sequence e = CompareRules::sequence(
        ActiveTestKind.get(), ShellSettings::instance().testRunning.get() != 0, jobdb::JobDatabase::instance().isOpen());
    liveToRef_.setEnabled(e.liveToRef);
    clearRef_.setEnabled(e.clearRef);
    recall_.setEnabled(e.recall);
    // These five controls share one rule; the difference view has its own.
    for (int id : {T::kViewLiveId, T::kViewRefId, T::kLiveSequenceId, T::kRefSequenceId, T::kCompareStageId})
        if (plat::Control* c = item(id)) c->setEnabled(e.views);
    if (plat::Control* c = item(T::kViewDifferenceId)) c->setEnabled(e.difference);
    enableDifferences(e.differences);
}

void PanelSequenceCompare::fillStages() {
    ShellSettings& s = ShellSettings::instance();
    const auto items = CompareRules::stageItems(ActiveTestKind.get());
    stage_.resetContent();
    // Each item's data holds its stage, so a selection maps back to the stage and not to its
    // position.
    for (const auto& [stage, text] : items)
        stage_.setItemData(stage_.addString(text), stage);
    const int chosen = CompareRules::chooseStage(items, s.seqCompareStage.get(), s.currentStage.get());
    // A negative choice leaves the combo with no selection and the stored stage unchanged;
    // otherwise the chosen stage is written back so the setting matches the combo.
    if (chosen < 0) return;
    stage_.setCurSel(chosen);
    s.seqCompareStage.set(static_cast<std::uint8_t>(items[static_cast<std::size_t>(chosen)].first), 1);
}

void PanelSequenceCompare::update(std::int32_t eventId) {
    ShellSettings& s = ShellSettings::instance();
    const int kind = ActiveTestKind.get();
    switch (eventId) {
    case EventId::ActiveTestKind:
        // Kinds 1 to 9 hand over to the compare page and leave the controls as they are.
        if (kind >= 1 && kind <= 9) {
            plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, T::kCompare);
            return;
        }
        enable();
        fillStages();
        leaveDifferenceForClassify();
        return;
    case EventId::TestRunning:
        enable();
        return;
    case EventId::JobDatabase:
        // Only Recall depends on the job database.
        recall_.setEnabled(CompareRules::sequenceAllowed(kind) && jobdb::JobDatabase::instance().isOpen());
        return;
    case EventId::SeqCompareMode: {
        checkView();
        // Only the difference entries of these rules are used here.
        const CompareRules::Sequence e = CompareRules::sequence(kind, false, false);
        if (plat::Control* c = item(T::kViewDifferenceId)) c->setEnabled(e.difference);
        enableDifferences(e.differences);
        return;
    }
    case EventId::SeqCompareDifference:
        checkDifference();
        return;
    case EventId::SeqCompareSource: {
        // A nonzero source means live; the B view's caption names the source.
        const bool live = s.seqCompareSource.get() != 0;
        checkRadioButton(T::kLiveSequenceId, T::kRefSequenceId, live ? T::kLiveSequenceId : T::kRefSequenceId);
        setControlText(T::kViewRefId, live ? "B (Live)" : "B (Ref)");
        return;
    }
    default:
        return;
    }
}

void PanelSequenceCompare::onCommand(int id, int code) {
    ShellSettings& s = ShellSettings::instance();
    if (id == T::kCompareStageId && code == plat::CBN_SELCHANGE) {
        // No selection leaves the stored stage as it is.
        if (stage_.getCurSel() >= 0)
            s.seqCompareStage.set(static_cast<std::uint8_t>(stage_.getItemData(stage_.getCurSel())), 1);
        return;
    }
    if (code == plat::BN_CLICKED && (id == T::kLiveSequenceId || id == T::kRefSequenceId)) {
        // Live is stored as 1 and the reference as 0.
        s.seqCompareSource.set(static_cast<std::uint8_t>(id == T::kLiveSequenceId ? 1 : 0), 1);
        return;
    }
    CompareViewPanel::onCommand(id, code);
}

void PanelSequenceCompare::show() {
    // The mode is corrected before the panel becomes visible.
    leaveDifferenceForClassify();
    Panel::show();
}

void PanelSequenceCompare::reset() {
    Panel::reset();
    // Replays the kind, mode, difference and source events so every control is drawn from the
    // current settings.
    update(EventId::ActiveTestKind);
    update(EventId::SeqCompareMode);
    update(EventId::SeqCompareDifference);
    update(EventId::SeqCompareSource);
}

/*
 * Drives the manual compare panel: its buttons and view choices are enabled from the active test
 * kind and running state through CompareRules. Recall is enabled only when the job database is
 * open and a count query on it succeeds. The view and difference choices come from
 * CompareViewPanel, which is given the two shell settings and their event ids. update() reacts to
 * test kind, running state, database and compare-setting events; a test kind that allows sequence
 * compare asks the main window to show that panel instead.
 */
#include "screens/panels/PanelCompare.h"

#include "resources/dialogs/panels/PanelTemplates.h"
#include "screens/panels/CompareRules.h"
#include "ui/DlgMessage.h"
#include "ui/ShellSettings.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "jobdb/CountManualRunsOp.h"
#include "jobdb/JobDatabase.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"

using T = PanelTemplates;

PanelCompare::PanelCompare(plat::Window* parent)
    : CompareViewPanel(T::kCompare, parent,
                       {ShellSettings::instance().compareMode, EventId::CompareMode,
                        ShellSettings::instance().compareDifference, EventId::CompareDifference}) {
    PanelTemplates::registerAll();
}

PanelCompare::~PanelCompare() {
    detachHooks();
}

bool PanelCompare::onInitDialog() {
    Panel::onInitDialog();
    attachOwnerDrawButton(liveToRef_, T::kLiveToRefId);
    attachOwnerDrawButton(refToLive_, T::kRefToLiveId);
    attachOwnerDrawButton(swap_, T::kSwapId);
    attachOwnerDrawButton(recall_, T::kRecallToRefId);
    attachOwnerDrawButton(clearRef_, T::kClearRefId);
    attachOwnerDrawButton(clearLive_, T::kClearLiveId);
    return true;
}

void PanelCompare::enableRecall(bool checkRunning) {
    const int kind = ActiveTestKind.get();
    bool on = CompareRules::manualAllowed(kind) && jobdb::JobDatabase::instance().isOpen() &&
              !(checkRunning && ShellSettings::instance().testRunning.get() != 0);
    if (on) {
        // Recall needs a readable job: the count only has to succeed.
        int count = 0;
        // The count itself is unused; only a return of 1 enables recall.
        on = jobdb::CountManualRunsOp(jobdb::ManualResults::Test::Dmm, count)
                 .run(jobdb::JobDatabase::instance().getHandle(), 0) == 1;
    }
    recall_.setEnabled(on);
}

void PanelCompare::enable() {
    const CompareRules::Manual e =
        CompareRules::manual(ActiveTestKind.get(), ShellSettings::instance().testRunning.get() != 0);
    liveToRef_.setEnabled(e.liveToRef);
    refToLive_.setEnabled(e.refToLive);
    swap_.setEnabled(e.swap);
    clearRef_.setEnabled(e.clearRef);
    clearLive_.setEnabled(e.clearLive);
    // View items missing from the dialog are skipped.
    for (int id : {T::kViewLiveId, T::kViewRefId, T::kViewDifferenceId})
        if (plat::Control* c = item(id)) c->setEnabled(e.views);
    enableDifferences(e.differences);
    enableRecall(true);
}

void PanelCompare::update(std::int32_t eventId) {
    switch (eventId) {
    case EventId::ActiveTestKind:
        // Once the sequence compare panel is requested this returns without updating any enables.
        if (CompareRules::sequenceAllowed(ActiveTestKind.get())) {
            plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, T::kSequenceCompare);
            return;
        }
        enable();
        return;
    case EventId::TestRunning:
        enable();
        return;
    case EventId::JobDatabase:
        enableRecall(false);
        return;
    case EventId::CompareMode:
        checkView();
        // Differences are enabled as if no test were running; TestRunning events refresh them
        // through enable().
        enableDifferences(CompareRules::manual(ActiveTestKind.get(), false).differences);
        return;
    case EventId::CompareDifference:
        checkDifference();
        return;
    default:
        return;
    }
}

void PanelCompare::reset() {
    Panel::reset();
    // ActiveTestKind also runs enable(), which covers the running-state and recall enables.
    update(EventId::ActiveTestKind);
    update(EventId::CompareMode);
    update(EventId::CompareDifference);
}

void PanelCompare::hide() {
    ShellSettings& s = ShellSettings::instance();
    // With compareMode nonzero the question runs as a modal on the main window; any answer but OK
    // sets compareMode back to 0, and the panel hides either way.
    if (s.compareMode.get() != 0 && plat::mainWindow()) {
        DlgMessage ask(kLeaveQuestion, this);
        const auto answer = plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                                              reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&ask)));
        if (answer != plat::IDOK) s.compareMode.set(0, 1);
    }
    Panel::hide();
}

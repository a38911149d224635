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

PanelCompare::PanelCompare(plat::Window* parent) : Panel(T::kCompare, parent) {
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
    for (int id : {T::kViewLiveId, T::kViewRefId, T::kViewDifferenceId})
        if (plat::Control* c = item(id)) c->setEnabled(e.views);
    for (int id : {T::kAMinusBId, T::kBMinusAId, T::kAbsDifferenceId})
        if (plat::Control* c = item(id)) c->setEnabled(e.differences);
    enableRecall(true);
}

void PanelCompare::update(std::int32_t eventId) {
    ShellSettings& s = ShellSettings::instance();
    switch (eventId) {
    case EventId::ActiveTestKind:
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
    case EventId::CompareMode: {
        checkRadioButton(T::kViewLiveId, T::kViewDifferenceId, T::kViewLiveId + s.compareMode.get());
        const bool differences = CompareRules::manual(ActiveTestKind.get(), false).differences;
        for (int id : {T::kAMinusBId, T::kBMinusAId, T::kAbsDifferenceId})
            if (plat::Control* c = item(id)) c->setEnabled(differences);
        return;
    }
    case EventId::CompareDifference:
        checkRadioButton(T::kAMinusBId, T::kAbsDifferenceId, T::kAMinusBId + s.compareDifference.get());
        return;
    default:
        return;
    }
}

void PanelCompare::onCommand(int id, int code) {
    if (code != plat::BN_CLICKED) {
        Panel::onCommand(id, code);
        return;
    }
    ShellSettings& s = ShellSettings::instance();
    const plat::Hwnd main = plat::mainWindow();
    switch (id) {
    case T::kViewLiveId:
    case T::kViewRefId:
    case T::kViewDifferenceId:
        s.compareMode.set(static_cast<std::uint8_t>(id - T::kViewLiveId), 1);
        return;
    case T::kAMinusBId:
    case T::kBMinusAId:
    case T::kAbsDifferenceId:
        s.compareDifference.set(static_cast<std::uint8_t>(id - T::kAMinusBId), 1);
        s.compareMode.set(2, 1);
        return;
    case T::kLiveToRefId:
        plat::sendMessage(main, plat::WM_APP_SCREEN_CMD, 0, 5);
        return;
    case T::kRefToLiveId:
        plat::sendMessage(main, plat::WM_APP_SCREEN_CMD, 0, 6);
        return;
    case T::kSwapId:
        plat::sendMessage(main, plat::WM_APP_SCREEN_CMD, 0, 7);
        return;
    case T::kClearRefId:
        plat::sendMessage(main, plat::WM_APP_SCREEN_CMD, 0, 8);
        return;
    case T::kRecallToRefId:
        plat::sendMessage(main, plat::WM_APP_SCREEN_CMD, 0, 9);
        return;
    case T::kClearLiveId:
        plat::sendMessage(main, plat::WM_APP_SCREEN_CMD, 0, 0);
        return;
    default:
        Panel::onCommand(id, code);
    }
}

void PanelCompare::reset() {
    Panel::reset();
    update(EventId::ActiveTestKind);
    update(EventId::CompareMode);
    update(EventId::CompareDifference);
}

void PanelCompare::hide() {
    ShellSettings& s = ShellSettings::instance();
    if (s.compareMode.get() != 0 && plat::mainWindow()) {
        DlgMessage ask(kLeaveQuestion, this);
        const auto answer = plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                                              reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&ask)));
        if (answer != plat::IDOK) s.compareMode.set(0, 1);
    }
    Panel::hide();
}

void PanelCompare::attachHooks() {
    Panel::attachHooks();
    if (attached_) return;
    attached_ = true;
    ShellSettings& s = ShellSettings::instance();
    ActiveTestKind.attach(this, EventId::ActiveTestKind, 1);
    s.testRunning.attach(this, EventId::TestRunning, 1);
    jobdb::JobDatabase::instance().attach(this, EventId::JobDatabase, 1);
    s.compareMode.attach(this, EventId::CompareMode, 1);
    s.compareDifference.attach(this, EventId::CompareDifference, 1);
}

void PanelCompare::detachHooks() {
    if (attached_) {
        attached_ = false;
        ShellSettings& s = ShellSettings::instance();
        ActiveTestKind.detach(this);
        s.testRunning.detach(this);
        jobdb::JobDatabase::instance().detach(this);
        s.compareMode.detach(this);
        s.compareDifference.detach(this);
    }
    Panel::detachHooks();
}

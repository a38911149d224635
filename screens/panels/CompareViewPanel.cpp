/*
 * Base for the two compare panels. The constructor watches the active test kind, the running flag,
 * the job database and the panel's two settings, so any change reaches the derived panel as an
 * event. Radio clicks write the settings by offset from the first radio id. Screen buttons are
 * sent to the main window as commands for the current screen.
 */
#include "screens/panels/CompareViewPanel.h"

#include "resources/dialogs/panels/PanelTemplates.h"
#include "ui/ShellSettings.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "jobdb/JobDatabase.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"

using T = PanelTemplates;

namespace {

// The screen command (WM_APP+16 lParam) of each button, or -1.
int screenCommand(int id) {
    switch (id) {
    case T::kLiveToRefId: return 5;
    case T::kRefToLiveId: return 6;
    case T::kSwapId: return 7;
    case T::kClearRefId: return 8;
    case T::kRecallToRefId: return 9;
    case T::kClearLiveId: return 0;
    default: return -1;
    }
}

} // namespace

CompareViewPanel::CompareViewPanel(int templateId, plat::Window* parent, ViewSettings settings)
    : ObservingPanel(templateId, parent), settings_(settings) {
    watch(ActiveTestKind, EventId::ActiveTestKind);
    watch(ShellSettings::instance().testRunning, EventId::TestRunning);
    watch(jobdb::JobDatabase::instance(), EventId::JobDatabase);
    watch(settings_.mode, settings_.modeEvent);
    watch(settings_.difference, settings_.differenceEvent);
}

void CompareViewPanel::checkView() {
    // Relies on the view radios having consecutive ids from kViewLiveId, so modes 0, 1 and 2
    // select live, reference and difference.
    checkRadioButton(T::kViewLiveId, T::kViewDifferenceId, T::kViewLiveId + settings_.mode.get());
}

void CompareViewPanel::checkDifference() {
    checkRadioButton(T::kAMinusBId, T::kAbsDifferenceId, T::kAMinusBId + settings_.difference.get());
}

void CompareViewPanel::enableDifferences(bool on) {
    for (int id : {T::kAMinusBId, T::kBMinusAId, T::kAbsDifferenceId})
        if (plat::Control* c = item(id)) c->setEnabled(on);
}

void CompareViewPanel::onCommand(int id, int code) {
    // Only button clicks are handled here; other notifications go straight to the base panel.
    if (code != plat::BN_CLICKED) {
        Panel::onCommand(id, code);
        return;
    }
    switch (id) {
    case T::kViewLiveId:
    case T::kViewRefId:
    case T::kViewDifferenceId:
        settings_.mode.set(static_cast<std::uint8_t>(id - T::kViewLiveId), 1);
        return;
    case T::kAMinusBId:
    case T::kBMinusAId:
    case T::kAbsDifferenceId:
        settings_.difference.set(static_cast<std::uint8_t>(id - T::kAMinusBId), 1);
        // Choosing a difference kind also switches the view to the difference (mode 2), so the
        // choice shows at once.
        settings_.mode.set(2, 1);
        return;
    default:
        break;
    }
    if (const int command = screenCommand(id); command >= 0)
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_SCREEN_CMD, 0, command);
    else
        Panel::onCommand(id, code);
}

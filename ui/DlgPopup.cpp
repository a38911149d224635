/*
 * Runs the framed modal dialogs. doModal records the dialog as the active pop-up, hides the soft
 * input panel for the run, and afterwards restores the panel's position and visibility and tells
 * the main window the pop-up closed. The placement helpers set the window on the fixed screen and
 * can show the panel beside it.
 */
#include "ui/DlgPopup.h"

#include "platform/base/InputPanel.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"

namespace {
DlgPopup* g_active = nullptr; // UI thread only
}

DlgPopup::DlgPopup(int templateId, plat::Window* parent) : DlgBase(templateId, parent) {}

DlgPopup* DlgPopup::activePopup() {
    return g_active;
}

bool DlgPopup::consumesKey(int keyCode, int) {
    return keyCode == kOwnKeyCode;
}

bool DlgPopup::onInitDialog() {
    DlgBase::onInitDialog();
    modifyStyle(0, plat::WS_DLGFRAME);
    return true;
}

int DlgPopup::doModal() {
    DlgPopup* previous = g_active;
    g_active = this;
    plat::InputPanel& sip = plat::InputPanel::instance();
    const bool sipWasShown = sip.isShown();
    int sipLeft = 0, sipTop = 0;
    sip.getPosition(sipLeft, sipTop);
    sip.hide();
    const int result = DlgBase::doModal();
    detachHooks();
    // The panel is hidden again after the modal loop, since the placement helpers can show it
    // during the dialog.
    sip.hide();
    if (sipWasShown) {
        sip.moveTo(sipLeft, sipTop);
        sip.show();
    }
    g_active = previous;
    plat::sendMessage(plat::mainWindow(), plat::WM_APP_POPUP_CLOSED, 0, 0);
    return result;
}

namespace {
int sipWidth() {
    int w = 0, h = 0;
    plat::InputPanel::instance().getSize(w, h);
    return w;
}
int sipHeight() {
    int w = 0, h = 0;
    plat::InputPanel::instance().getSize(w, h);
    return h;
}
void showSipAt(int left, int top) {
    plat::InputPanel::instance().moveTo(left, top);
    plat::InputPanel::instance().show();
}
} // namespace

void DlgPopup::centreOnScreen(bool withSip) {
    const plat::Rect r = windowRect();
    const int hs = withSip ? sipHeight() : 0;
    const int x = (plat::Surface::kWidth - r.width()) / 2;
    // The dialog and panel are centred together as one block. A 300-high dialog with a 200-high
    // panel on the 600-high screen gets y = 50, with the panel top at 350.
    const int y = (plat::Surface::kHeight - r.height() - hs) / 2;
    setWindowPos(x, y, r.width(), r.height(), plat::SWP_SHOWWINDOW);
    if (withSip) showSipAt((plat::Surface::kWidth - sipWidth()) / 2, y + r.height());
}

void DlgPopup::placeLeft(bool withSip) {
    const plat::Rect r = windowRect();
    const int hs = withSip ? sipHeight() : 0;
    const int y = (plat::Surface::kHeight - r.height() - hs) / 2;
    setWindowPos(0, y, r.width(), r.height(), plat::SWP_SHOWWINDOW);
    if (withSip) showSipAt(0, y + r.height());
}

void DlgPopup::placeTopLeft(bool withSip) {
    const plat::Rect r = windowRect();
    setWindowPos(0, 0, r.width(), r.height(), plat::SWP_SHOWWINDOW);
    // Here the panel goes to the bottom of the screen rather than under the dialog.
    if (withSip) showSipAt(0, plat::Surface::kHeight - sipHeight());
}

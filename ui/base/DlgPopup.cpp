/*
 * Runs a dialog template as a modal popup over the main window. doModal records it as the active
 * popup and restores the previous one afterwards, so popups can nest. It hides the on-screen input
 * panel while the dialog runs and brings it back where it was, then tells the main window the
 * popup closed. The placement methods only move the window and, when asked, put the input panel
 * just below it.
 */
#include "ui/base/DlgPopup.h"

#include "platform/gui/GuiMessages.h"
#include "platform/gui/InputPanel.h"
#include "platform/gui/Surface.h"

namespace {
// Set only inside doModal; nullptr when no popup is running.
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
    const bool sipWasShown = plat::InputPanel::isShown();
    const plat::Point sipPlace = plat::InputPanel::position();
    plat::InputPanel::show(false);
    const int result = DlgBase::doModal();
    detachHooks();
    plat::InputPanel::show(false);
    if (sipWasShown) {
        plat::InputPanel::setPosition(sipPlace);
        plat::InputPanel::show(true);
    }
    // Restored before the message is sent, so the main window's handler sees the outer popup (or
    // none) as active.
    g_active = previous;
    plat::sendMessage(plat::mainWindow(), plat::WM_APP_POPUP_CLOSED, 0, 0);
    return result;
}

void DlgPopup::centreOnScreen(bool withSip) {
    const plat::Rect r = windowRect();
    const int hs = withSip ? plat::InputPanel::kHeight : 0;
    const int x = (plat::Surface::kWidth - r.width()) / 2;
    // Centres in the height the panel leaves. For example, a 320-high surface, a 100-high window
    // and an 80-high panel give y = 70, with the panel's top at 170.
    const int y = (plat::Surface::kHeight - r.height() - hs) / 2;
    setWindowPos(x, y, r.width(), r.height(), plat::SWP_SHOWWINDOW);
    if (withSip) {
        plat::InputPanel::setPosition(
            {(plat::Surface::kWidth - plat::InputPanel::kWidth) / 2, y + r.height()});
        plat::InputPanel::show(true);
    }
}

void DlgPopup::placeLeft(bool withSip) {
    const plat::Rect r = windowRect();
    const int hs = withSip ? plat::InputPanel::kHeight : 0;
    const int y = (plat::Surface::kHeight - r.height() - hs) / 2;
    setWindowPos(0, y, r.width(), r.height(), plat::SWP_SHOWWINDOW);
    if (withSip) {
        plat::InputPanel::setPosition({0, y + r.height()});
        plat::InputPanel::show(true);
    }
}

void DlgPopup::placeTopLeft(bool withSip) {
    const plat::Rect r = windowRect();
    setWindowPos(0, 0, r.width(), r.height(), plat::SWP_SHOWWINDOW);
    if (withSip) {
        plat::InputPanel::setPosition({0, plat::Surface::kHeight - plat::InputPanel::kHeight});
        plat::InputPanel::show(true);
    }
}

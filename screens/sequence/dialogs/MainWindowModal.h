#pragma once
// Runs a dialog modally through the main window (WM_APP+12), as every pop-up of the sequence dialogs
// is run; its result, 0 when there is no main window.

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"

inline int runThroughMainWindow(plat::ModalRequest& dialog) {
    if (!plat::mainWindow()) return 0;
    return static_cast<int>(plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                                              reinterpret_cast<plat::LParam>(&dialog)));
}

#pragma once
// The main window of a screen test, as the shell's stands behind a screen: it hands model and board
// notifications to the UI observers, runs modal dialogs (through the test's scripted runner), and keeps
// the commands sent to it and the screens and panels asked for (WM_APP_SHOW), in order.

#include "core/feature/BoardResult.h"
#include "core/model/Observable.h"
#include "platform/base/Messages.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Window.h"

#include <mutex>
#include <vector>

namespace screentest {

struct ScreenMainWindow : plat::Window {
    std::vector<int> commands; // WM_COMMAND ids, on the UI thread

    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        if (message == plat::WM_APP_NOTIFY && w == 1) BoardResult::dispatchUiSignal(l);
        if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        if (message == plat::WM_COMMAND) commands.push_back(static_cast<int>(w & 0xFFFF));
        if (message == plat::WM_APP_SHOW) {
            std::lock_guard lock(mutex);
            shown.push_back(l);
        }
        return 0;
    }
    std::vector<plat::LParam> shownSoFar() {
        std::lock_guard lock(mutex);
        return shown;
    }

private:
    std::mutex mutex;
    std::vector<plat::LParam> shown;
};

} // namespace screentest

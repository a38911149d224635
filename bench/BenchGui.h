#pragma once
// What the benchmarks of windows share: one QApplication (offscreen unless QT_QPA_PLATFORM says
// otherwise, with a runtime folder of its own unless XDG_RUNTIME_DIR names one) and a main window that hands the UI notifications (WM_APP+3, wParam 0) to the observers
// of the object in lParam, as the main screen does.

#include "bench/BenchTempDir.h"
#include "core/model/Observable.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Window.h"

#include <QApplication>

// Fontconfig keeps a cache for the life of the process; the leak checker is told so.
extern "C" inline __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace benchgui {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a runtime folder Qt makes "runtime-<user>" in TMPDIR and leaves it there; the bench's own
    // (the user's alone, as Qt wants it) goes with the process.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        static BenchTempDir runtime;
        if (!runtime.path.empty()) qputenv("XDG_RUNTIME_DIR", runtime.path.c_str());
    }
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

struct NotifyingMainWindow : plat::Window {
    plat::LResult windowProc(std::uint32_t m, plat::WParam w, plat::LParam l) override {
        if (m == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        return 0;
    }
};

} // namespace benchgui

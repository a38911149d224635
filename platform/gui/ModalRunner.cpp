/*
 * Holds the override runner; without one, current returns a static event-loop runner.
 */
#include "platform/gui/ModalRunner.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/Surface.h"

#include <QEventLoop>
#include <QWidget>

namespace plat {

namespace {
ModalRunner* g_runner = nullptr;
}

ModalRunner& ModalRunner::current() {
    static EventLoopModalRunner standard;
    return g_runner ? *g_runner : standard;
}

void ModalRunner::setCurrent(ModalRunner* runner) {
    g_runner = runner;
}

int EventLoopModalRunner::run(Dialog& dialog) {
    // A window that cannot be created gives -1 before anything is pushed.
    if (!dialog.createModalWindow()) return -1;
    QWidget* w = dialog.widget();
    Surface::pushModal(w);
    // A dialog that ended while it was being created skips the loop, but it is still popped and
    // destroyed.
    if (!dialog.ended()) {
        QEventLoop loop;
        dialog.setModalExit([&loop] { loop.exit(); });
        loop.exec();
        // Cleared because the exit function captures the local loop, which goes out of scope next.
        dialog.setModalExit({});
    }
    Surface::popModal(w);
    dialog.destroyWindow();
    return dialog.result();
}

} // namespace plat

/*
 * Answers each modal dialog from a queue of scripted steps instead of by the operator.
 * Construction installs this runner as the current one, and destruction reinstates the previous
 * one. run records the template id, builds the window, and registers it as the top modal window.
 * It then consumes the front step, or counts the dialog as unscripted and answers IDCANCEL, before
 * unregistering and destroying the window.
 */
#include "platform/gui/ScriptedModalRunner.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"

#include <QEventLoop>
#include <QWidget>

namespace plat {

ScriptedModalRunner::ScriptedModalRunner() : previous_(&ModalRunner::current()) {
    ModalRunner::setCurrent(this);
}

ScriptedModalRunner::~ScriptedModalRunner() {
    // If the runner that was current at construction is this object, no runner is reinstated, so
    // none points at a destroyed object.
    ModalRunner::setCurrent(previous_ == this ? nullptr : previous_);
}

void ScriptedModalRunner::pushResult(int result) {
    push([result](Dialog&) { return result; });
}

ScriptedModalRunner::Step ScriptedModalRunner::runLoop() {
    return [](Dialog& d) {
        if (!d.ended()) {
            QEventLoop loop;
            // The dialog's modal exit quits this nested loop. The callback is cleared afterwards
            // because it refers to the local loop, which is gone once the step returns.
            d.setModalExit([&loop] { loop.exit(); });
            loop.exec();
            d.setModalExit({});
        }
        return d.result();
    };
}

int ScriptedModalRunner::run(Dialog& dialog) {
    seen_.push_back(dialog.templateId());
    // When the window cannot be made, this returns -1 without consuming a step, though the
    // template id is already recorded.
    if (!dialog.createModalWindow()) return -1;
    QWidget* w = dialog.widget();
    Surface::pushModal(w);
    int result = IDCANCEL;
    if (!steps_.empty()) {
        // The step is taken off the queue before it runs, so a nested dialog that it opens (which
        // re-enters run) gets the following step.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        result = step(dialog);
    } else {
        ++unscripted_;
    }
    Surface::popModal(w);
    dialog.destroyWindow();
    return result;
}

} // namespace plat

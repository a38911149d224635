#include "platform/gui/InputPanelView.h"

#include "platform/base/InputPanel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>

namespace plat {

void InputPanelView::sync() {
    QInputMethod* method = QGuiApplication::inputMethod();
    if (!method) return;
    if (InputPanel::instance().isShown())
        method->show();
    else
        method->hide();
}

void InputPanelView::install() {
    // The state may change on any thread; the input method follows on the UI thread.
    InputPanel::instance().setChangeListener([] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { sync(); }, Qt::QueuedConnection);
    });
    sync();
}

} // namespace plat

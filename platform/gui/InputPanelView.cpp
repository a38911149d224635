#include "platform/gui/InputPanelView.h"

#include "platform/base/InputPanel.h"
#include "platform/gui/Surface.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace plat {

namespace {
QPointer<QWidget> g_block;
}

void InputPanelView::sync() {
    QWidget* screen = Surface::widget();
    if (!screen) return;
    if (!g_block) {
        g_block = new QWidget(screen);
        g_block->setObjectName("input-panel");
        g_block->setAutoFillBackground(true);
        QPalette pal = g_block->palette();
        pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        g_block->setPalette(pal);
    }
    const InputPanel& panel = InputPanel::instance();
    int left = 0, top = 0, width = 0, height = 0;
    panel.getPosition(left, top);
    panel.getSize(width, height);
    g_block->setGeometry(left, top, width, height);
    g_block->setVisible(panel.isShown());
    if (panel.isShown()) g_block->raise();
}

void InputPanelView::install() {
    // The state may change on any thread; the block follows on the UI thread.
    InputPanel::instance().setChangeListener([] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { sync(); }, Qt::QueuedConnection);
    });
    sync();
}

} // namespace plat

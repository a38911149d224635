/*
 * Keeps the panel's shown flag and position in file-level state and mirrors them onto a grey child
 * widget of the surface, made on first need. Each setter calls sync, which does nothing while no
 * surface widget exists.
 */
#include "platform/gui/InputPanel.h"

#include "platform/gui/Surface.h"

#include <QPointer>
#include <QWidget>

namespace plat {

namespace {
bool g_shown = false;
// The first place is centred horizontally along the surface's bottom edge.
Point g_pos{(Surface::kWidth - InputPanel::kWidth) / 2, Surface::kHeight - InputPanel::kHeight};
QPointer<QWidget> g_block;

void sync() {
    QWidget* screen = Surface::widget();
    if (!screen) return;
    // The QPointer turns null if the surface deletes the block, and the next sync then makes a new
    // one.
    if (!g_block) {
        g_block = new QWidget(screen);
        g_block->setObjectName("input-panel");
        g_block->setAutoFillBackground(true);
        QPalette pal = g_block->palette();
        pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        g_block->setPalette(pal);
    }
    g_block->setGeometry(g_pos.x, g_pos.y, InputPanel::kWidth, InputPanel::kHeight);
    g_block->setVisible(g_shown);
    // Raised so it stays above windows opened after it.
    if (g_shown) g_block->raise();
}
} // namespace

bool InputPanel::isShown() {
    return g_shown;
}

void InputPanel::show(bool shown) {
    g_shown = shown;
    sync();
}

Point InputPanel::position() {
    return g_pos;
}

void InputPanel::setPosition(Point p) {
    g_pos = p;
    sync();
}

void InputPanel::reset() {
    g_shown = false;
    g_pos = {(Surface::kWidth - kWidth) / 2, Surface::kHeight - kHeight};
    sync();
}

} // namespace plat

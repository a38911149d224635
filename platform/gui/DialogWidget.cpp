#include "platform/gui/DialogWidget.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"
#include "platform/gui/SystemColors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace plat {

DialogWidget::DialogWidget(Dialog* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setFocusPolicy(Qt::StrongFocus);
}

void DialogWidget::paintEvent(QPaintEvent*) {
    if (!framed_) return;
    QPainter p(this);
    const int w = width();
    const int h = height();
    // Raised dialog frame: light outer top-left, dark outer bottom-right, face between.
    p.fillRect(rect(), toQColor(SystemColors::get(SystemColors::BtnFace)));
    p.setPen(toQColor(SystemColors::get(SystemColors::Light3d)));
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(toQColor(SystemColors::get(SystemColors::BtnHighlight)));
    p.drawLine(1, 1, w - 3, 1);
    p.drawLine(1, 1, 1, h - 3);
    p.setPen(toQColor(SystemColors::get(SystemColors::DkShadow3d)));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.setPen(toQColor(SystemColors::get(SystemColors::BtnShadow)));
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);
}

void DialogWidget::resizeEvent(QResizeEvent*) {
    if (owner_ && owner_->clientWidget()) {
        const int f = framed_ ? Dialog::kFrameWidth : 0;
        const int cx = std::max(width() - 2 * f, 0), cy = std::max(height() - 2 * f, 0);
        owner_->clientWidget()->setGeometry(f, f, cx, cy);
        // The dialog hears of its new client size, as the device's WM_SIZE tells it.
        owner_->windowProc(WM_SIZE, 0, static_cast<LParam>((cx & 0xFFFF) | (cy & 0xFFFF) << 16));
    }
}

bool DialogWidget::event(QEvent* e) {
    if (e->type() == Surface::tapRefusedEventType()) {
        if (owner_) owner_->onTapRefused();
        return true;
    }
    return QWidget::event(e);
}

void DialogWidget::keyPressEvent(QKeyEvent* e) {
    if (!owner_) return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        owner_->windowProc(WM_COMMAND, makeWParam(IDOK, BN_CLICKED), 0);
    else if (e->key() == Qt::Key_Escape)
        owner_->windowProc(WM_COMMAND, makeWParam(IDCANCEL, BN_CLICKED), 0);
    else if (e->text().size() == 1 && e->text()[0].unicode() >= 0x20)
        owner_->windowProc(WM_CHAR, e->text()[0].unicode(), 1);
    else if (e->key() == Qt::Key_Backspace)
        owner_->windowProc(WM_CHAR, 0x08, 1); // as the device's WM_CHAR carries it
    else
        QWidget::keyPressEvent(e);
}

bool DialogWidget::focusNextPrevChild(bool next) {
    if (Surface::topModal() != this) return QWidget::focusNextPrevChild(next);
    // Every window of the screen is in one focus chain: Tab in a modal dialog stays among its own items
    // (the dialog itself when none takes the focus), so the Escape after it still reaches the dialog.
    QWidget* from = QApplication::focusWidget();
    if (!from || !isAncestorOf(from)) from = this;
    for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w == this || !isAncestorOf(w) || !w->isVisibleTo(this) || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus))
            continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    if (from == this || !from->isVisibleTo(this)) setFocus(Qt::TabFocusReason);
    return true;
}

void DialogWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (owner_) owner_->windowProc(WM_LBUTTONDBLCLK, 0, 0);
    QWidget::mouseDoubleClickEvent(e);
}

} // namespace plat

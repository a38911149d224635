#pragma once
// Taps on the operator's screen as a touch panel makes them: a press and a release handed to the
// top-level window under the point (the screen's, or a host pop-up above it such as a combo box's
// list) at screen coordinates, delivered the way the platform delivers them: the window gives each to
// the widget under the point, through every event filter on the way.

#include "platform/gui/Geometry.h"
#include "platform/gui/Surface.h"

#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace guitest {

inline QWindow* screenWindow() {
    QWidget* screen = plat::Surface::widget();
    return screen ? screen->windowHandle() : nullptr;
}

inline QWindow* windowAt(QPoint at) {
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->isVisible() && w->type() == Qt::Popup && w->geometry().contains(at)) return w;
    return screenWindow();
}

inline void pressAt(QPoint at) {
    QWindow* w = windowAt(at);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(at));
}

inline void releaseAt(QPoint at) {
    QWindow* w = windowAt(at);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(at));
}

inline void tapAt(QPoint at) {
    pressAt(at);
    releaseAt(at);
}

inline QPoint centreOf(const plat::Rect& r) {
    return {r.left + r.width() / 2, r.top + r.height() / 2};
}

inline void tapAt(const plat::Rect& r) {
    tapAt(centreOf(r));
}

// The middle of a widget of the screen, in screen coordinates.
inline QPoint centreOf(const QWidget& w) {
    return w.mapTo(plat::Surface::widget(), w.rect().center());
}

// Where a finger taps a radio button: on its round box, in screen coordinates.
inline QPoint radioBoxOf(const QWidget& radio) {
    QStyleOptionButton option;
    option.initFrom(&radio);
    const QRect box = radio.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &radio);
    return radio.mapTo(plat::Surface::widget(), box.center());
}

// Where a finger taps a check box: on its box, in screen coordinates.
inline QPoint checkBoxOf(const QWidget& box) {
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect r = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    return box.mapTo(plat::Surface::widget(), r.center());
}

} // namespace guitest

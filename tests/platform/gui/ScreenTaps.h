#pragma once
// Taps on the operator's screen as a touch panel makes them: a press and a release handed to the
// top-level window under the point (the screen's, or a host pop-up above it such as a combo box's
// list) at screen coordinates, delivered the way the platform delivers them: the window gives each to
// the widget under the point, through every event filter on the way.

#include "platform/gui/Geometry.h"
#include "platform/gui/Surface.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <optional>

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

// A tap on a control, and what read() returns the moment the control has handled it: right after the
// handlers of its click (a button, check or radio) or of its step (a slider) returned, before the UI
// loop runs again, where a board's late answer may already come back on a slow machine. Empty when the
// tap never reached the control.
template <typename Read>
auto tapAndRead(QWidget& control, QPoint at, Read read) -> std::optional<decltype(read())> {
    std::optional<decltype(read())> seen;
    const auto handled = [&] {
        if (!seen) seen = read();
    };
    QMetaObject::Connection connection;
    if (auto* slider = qobject_cast<QAbstractSlider*>(&control))
        connection = QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, handled);
    else if (auto* button = qobject_cast<QAbstractButton*>(&control))
        connection = QObject::connect(button, &QAbstractButton::clicked, button, handled);
    tapAt(at);
    QObject::disconnect(connection);
    return seen;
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

#pragma once
// Taps on the operator's screen as a touch panel makes them: a press and a release handed to the
// top-level window under the point (the screen's, or a host pop-up above it such as a combo box's
// list) at screen coordinates, delivered the way the platform delivers them: the window gives each to
// the widget under the point, through every event filter on the way.

#include "platform/gui/Geometry.h"
#include "platform/gui/Surface.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QEvent>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <optional>
#include <utility>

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

// A tap on a control, and what read() returns around it: the moment the control is pressed (before) and
// the moment it has handled the tap (after): right after the handlers of its click (a button, check or
// radio) or of its step (a slider) returned, before the UI loop runs again, where a board's late answer
// may already come back on a slow machine. Empty when the tap never reached the control.
template <typename Read> struct TapReadings {
    Read before;
    Read after;
};
// Calls back as a mouse press reaches the watched widget, before the widget handles it.
class PressWatch : public QObject {
public:
    explicit PressWatch(std::function<void()> pressed) : pressed_(std::move(pressed)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) pressed_();
        return false;
    }

private:
    std::function<void()> pressed_;
};
template <typename Read>
auto tapAndReadAround(QWidget& control, QPoint at, Read read)
    -> std::optional<TapReadings<decltype(read())>> {
    std::optional<decltype(read())> before, after;
    const auto pressed = [&] {
        if (!before) before = read();
    };
    const auto handled = [&] {
        if (!after) after = read();
    };
    PressWatch watch(pressed);
    control.installEventFilter(&watch);
    QMetaObject::Connection onHandled;
    if (auto* slider = qobject_cast<QAbstractSlider*>(&control))
        onHandled = QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, handled);
    else if (auto* button = qobject_cast<QAbstractButton*>(&control))
        onHandled = QObject::connect(button, &QAbstractButton::clicked, button, handled);
    tapAt(at);
    QObject::disconnect(onHandled);
    control.removeEventFilter(&watch);
    if (!after || !before) return std::nullopt;
    return TapReadings<decltype(read())>{*before, *after};
}

template <typename Read>
auto tapAndRead(QWidget& control, QPoint at, Read read) -> std::optional<decltype(read())> {
    const auto readings = tapAndReadAround(control, at, read);
    if (!readings) return std::nullopt;
    return readings->after;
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

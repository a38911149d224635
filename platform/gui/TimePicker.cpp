#include "platform/gui/TimePicker.h"

#include "platform/gui/GuiMessages.h"

#include <QLineEdit>
#include <QTimeEdit>

namespace plat {

QWidget* TimePicker::makeWidget(QWidget* parent) {
    auto* t = new QTimeEdit(parent);
    t->setDisplayFormat("HH:mm:ss");
    setting_ = true;
    t->setTime(QTime(h_, m_, s_));
    setting_ = false;
    QObject::connect(t, &QTimeEdit::timeChanged, t, [this](QTime time) {
        if (setting_) return;
        h_ = time.hour();
        m_ = time.minute();
        s_ = time.second();
        notifyNotify(DTN_DATETIMECHANGE);
    });
    // A digit typed into a field is a change at once, as on the device's picker, although the field may
    // still wait for its next digit (a "1" of an hour) before it holds a time.
    if (auto* edit = t->findChild<QLineEdit*>())
        QObject::connect(edit, &QLineEdit::textEdited, t, [this] { notifyNotify(DTN_DATETIMECHANGE); });
    return t;
}

void TimePicker::setTime(int hour, int minute, int second) {
    h_ = hour;
    m_ = minute;
    s_ = second;
    if (auto* t = dynamic_cast<QTimeEdit*>(widget())) {
        setting_ = true;
        t->setTime(QTime(hour, minute, second));
        setting_ = false;
    }
}

void TimePicker::getTime(int& hour, int& minute, int& second) const {
    hour = h_;
    minute = m_;
    second = s_;
}

} // namespace plat

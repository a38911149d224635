#include "platform/gui/TimePicker.h"

#include "platform/gui/GuiMessages.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimeEdit>

namespace plat {

namespace {

// A tap inside the time selects the field under it, as the Tab key does: the digits typed next
// replace that field. Left alone, a tap puts the cursor between a field's digits, where the picker
// refuses what is typed.
class TapSelectsField : public QObject {
public:
    explicit TapSelectsField(QTimeEdit* picker) : QObject(picker), picker_(picker) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease)
            QMetaObject::invokeMethod(
                picker_, [p = picker_] { p->setSelectedSection(p->currentSection()); }, Qt::QueuedConnection);
        return false;
    }

private:
    QTimeEdit* picker_;
};

} // namespace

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
    if (auto* edit = t->findChild<QLineEdit*>()) {
        QObject::connect(edit, &QLineEdit::textEdited, t, [this] { notifyNotify(DTN_DATETIMECHANGE); });
        edit->installEventFilter(new TapSelectsField(t));
    }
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

/*
 * Keeps the date in members that getDate reads, so it answers before the widget exists; makeWidget
 * and setDate copy the date to the QCalendarWidget. A click writes the picked date back and
 * reports MCN_SELECT, while setDate only moves the selection and reports nothing. Colours are
 * stored by part and copied to the widget's palette when it exists.
 */
#include "platform/gui/MonthCalendar.h"

#include "platform/gui/GuiMessages.h"

#include <QCalendarWidget>

namespace plat {

QWidget* MonthCalendar::makeWidget(QWidget* parent) {
    auto* c = new QCalendarWidget(parent);
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    c->setSelectedDate(QDate(year_, month_, day_));
    // Connected to clicked rather than selectionChanged, so only a day picked by the operator is
    // reported, not a setSelectedDate call.
    QObject::connect(c, &QCalendarWidget::clicked, c, [this](QDate d) {
        year_ = d.year();
        month_ = d.month();
        day_ = d.day();
        // The members are updated first, so a handler of the notification that calls getDate reads
        // the new day.
        notifyNotify(MCN_SELECT);
    });
    return c;
}

void MonthCalendar::setDate(int year, int month, int day) {
    year_ = year;
    month_ = month;
    day_ = day;
    if (auto* c = dynamic_cast<QCalendarWidget*>(widget())) c->setSelectedDate(QDate(year, month, day));
}

void MonthCalendar::getDate(int& year, int& month, int& day) const {
    year = year_;
    month = month_;
    day = day_;
}

void MonthCalendar::setColor(ColorPart part, ColorRef colour) {
    // The part indexes the six-entry colour array, 0 to 5.
    colors_[part] = colour;
    applyCalendarColors();
}

void MonthCalendar::applyCalendarColors() {
    auto* c = dynamic_cast<QCalendarWidget*>(widget());
    // Before makeWidget there is no widget; the colour stays stored only.
    if (!c) return;
    QPalette pal = c->palette();
    pal.setColor(QPalette::Window, toQColor(colors_[Background]));
    pal.setColor(QPalette::Base, toQColor(colors_[MonthBk]));
    pal.setColor(QPalette::Text, toQColor(colors_[Text]));
    pal.setColor(QPalette::WindowText, toQColor(colors_[Text]));
    pal.setColor(QPalette::Button, toQColor(colors_[TitleBk]));
    pal.setColor(QPalette::ButtonText, toQColor(colors_[TitleText]));
    // The title colours also serve as the highlight, so the selected day is drawn in the title
    // bar's colours.
    pal.setColor(QPalette::Highlight, toQColor(colors_[TitleBk]));
    pal.setColor(QPalette::HighlightedText, toQColor(colors_[TitleText]));
    c->setPalette(pal);
}

} // namespace plat

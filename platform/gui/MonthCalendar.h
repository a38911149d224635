#pragma once
// A month calendar. A day picked by the operator is reported as MCN_SELECT; setDate is silent.

#include "platform/gui/Control.h"

namespace plat {

class MonthCalendar : public Control {
public:
    enum ColorPart { Background = 0, Text = 1, TitleBk = 2, TitleText = 3, MonthBk = 4, TrailingText = 5 };

    void setDate(int year, int month, int day);
    void getDate(int& year, int& month, int& day) const;
    void setColor(ColorPart part, ColorRef colour);

protected:
    QWidget* makeWidget(QWidget* parent) override;

private:
    void applyCalendarColors();
    int year_ = 2000;
    int month_ = 1;
    int day_ = 1;
    ColorRef colors_[6] = {0xFFFFFF, 0x000000, 0x800000, 0xFFFFFF, 0xFFFFFF, 0x808080};
};

} // namespace plat

#pragma once
// A time picker shown as "HH:mm:ss". The operator's change (a spin, or a key typed into a field) is
// reported as DTN_DATETIMECHANGE; setTime from code is silent (the edit's own change signal is muted
// while code sets the time, since Qt has no signal for operator edits alone).

#include "platform/gui/Control.h"

namespace plat {

class TimePicker : public Control {
public:
    void setTime(int hour, int minute, int second);
    void getTime(int& hour, int& minute, int& second) const;

protected:
    QWidget* makeWidget(QWidget* parent) override;

private:
    int h_ = 0;
    int m_ = 0;
    int s_ = 0;
    bool setting_ = false;
};

} // namespace plat

#pragma once
// A slider (track bar); TBS_VERT makes it vertical with its minimum at the top, as on the device.
// The operator's moves are reported as WM_HSCROLL / WM_VSCROLL with the scroll code and position,
// which the dialog hands back to the slider first (onReflectedScroll). setPos is silent.

#include "platform/gui/Control.h"

namespace plat {

class Slider : public Control {
public:
    void setRange(int minimum, int maximum);
    void setPos(int position);
    int getPos() const;
    int getRangeMin() const { return min_; }
    int getRangeMax() const { return max_; }
    void setPageSize(int page);
    // A touch gives this slider the focus (by default a slider never takes it). Before the widget is made.
    void setTouchFocus(bool on) { touchFocus_ = on; }

protected:
    QWidget* makeWidget(QWidget* parent) override;

private:
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int page_ = 10;
    bool touchFocus_ = false;
};

} // namespace plat

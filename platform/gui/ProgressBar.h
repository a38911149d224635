#pragma once
// A progress bar: a range and a position, no notifications.

#include "platform/gui/Control.h"

namespace plat {

class ProgressBar : public Control {
public:
    void setRange(int minimum, int maximum);
    void setPos(int position);
    int getPos() const { return pos_; }

protected:
    QWidget* makeWidget(QWidget* parent) override;

private:
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
};

} // namespace plat

#pragma once
// A radio button of a group (the items from one WS_GROUP item up to the next). The operator's click
// checks it, clears the others of its group and is reported as BN_CLICKED; setCheck is silent and
// touches only this button, as on the device.

#include "platform/gui/Control.h"

namespace plat {

class RadioButton : public Control {
public:
    void setCheck(bool checked);
    bool getCheck() const { return checked_; }

protected:
    QWidget* makeWidget(QWidget* parent) override;
    void onTextChanged() override;

private:
    void clickedByOperator();
    bool checked_ = false;
};

} // namespace plat

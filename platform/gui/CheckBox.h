#pragma once
// A check box. The operator's click toggles it and is reported as BN_CLICKED; setCheck is silent.

#include "platform/gui/Control.h"

namespace plat {

class CheckBox : public Control {
public:
    void setCheck(bool checked);
    bool getCheck() const;

protected:
    QWidget* makeWidget(QWidget* parent) override;
    void onTextChanged() override;

private:
    bool checked_ = false;
};

} // namespace plat

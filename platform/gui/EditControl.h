#pragma once
// An edit box: multi-line with ES_MULTILINE, read-only with ES_READONLY, digits only with ES_NUMBER.
// Typing is reported as EN_CHANGE, Enter in a single-line box as EN_RETURN; setting the text from code
// is silent. A WM_CHAR sent to the box (wParam the character,
// 0x08 backspace) is taken as typed, at the cursor, and reported like typing.

#include "platform/gui/Control.h"

namespace plat {

class EditControl : public Control {
public:
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    // Multi-line boxes: shows the last line (setting the text scrolls back to the top).
    void scrollToEnd();
    // Single-line boxes: at most so many characters can be typed (0: no limit).
    void setLimitText(int characters);

    // Whatever item it sits on.
    CtlColorType ctlColorType() const override { return CtlColorType::Edit; }
    LResult windowProc(std::uint32_t message, WParam w, LParam l) override;

protected:
    QWidget* makeWidget(QWidget* parent) override;
    void onTextChanged() override;

private:
    bool settingText_ = false;
    int limit_ = 0;
};

} // namespace plat

#pragma once
// The OK message box: a text and an OK button, in the normal template or the large one for long texts.

#include "resources/dialogs/base/BaseTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"
#include "ui/MessageText.h"

#include <string>

class DlgMessageOK : public DlgPopup {
public:
    static constexpr int kTextId = BaseTemplates::kMessageTextId;
    struct Large {};

    DlgMessageOK(const std::string& text, plat::Window* parent);
    DlgMessageOK(const std::string& text, plat::Window* parent, Large);

    bool onInitDialog() override;
    const std::string& text() const { return text_; }

private:
    std::string text_;
    GreenButton ok_;
    MessageText static_;
};

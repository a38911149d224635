#pragma once
// The Yes/No message box. The text static is fitted to the message: narrowed around its centre for a
// short one; for a wide one the dialog grows (by 400 pixels at most) and is centred on the screen.

#include "resources/dialogs/base/BaseTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"
#include "ui/MessageText.h"

#include <string>

class DlgMessage : public DlgPopup {
public:
    static constexpr int kTextId = BaseTemplates::kMessageTextId;
    static constexpr int kMaxGrowth = 400;
    static constexpr int kTextMargin = 20;

    DlgMessage(const std::string& text, plat::Window* parent);

    // Empty captions keep the template's "Yes" and "No".
    void setCaptions(const std::string& yes, const std::string& no);
    bool onInitDialog() override;
    const std::string& text() const { return text_; }

    // The width the message needs: its widest line in Tahoma 12 bold, plus the margin.
    int neededTextWidth() const;

private:
    std::string text_;
    std::string yesCaption_;
    std::string noCaption_;
    GreenButton yes_;
    GreenButton no_;
    MessageText static_;
};

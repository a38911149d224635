#pragma once
// The one-line name prompts of the file browser: "Enter folder name:" (188) and "Enter new file name:"
// (198). Characters that reach the dialog while the edit box lacks the focus go to the edit box.

#include "platform/gui/EditControl.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include <string>

class DlgNamePrompt : public DlgPopup {
public:
    DlgNamePrompt(int templateId, plat::Window* parent, std::string name = {});

    // The typed name after OK.
    const std::string& name() const { return name_; }

    bool onInitDialog() override;
    void onOK() override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

private:
    std::string name_;
    GreenButton ok_;
    GreenButton cancel_;
    plat::EditControl edit_;
};

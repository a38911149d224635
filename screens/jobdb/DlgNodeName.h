#pragma once
// The name of a location (224, "Enter new location name:") or a wire (226, "Enter new wire name:"),
// new or renamed. OK trims the name; an empty name keeps the dialog open without a word, a name another
// node of the same list has keeps it open with "Location already exists with this name." (or the
// wire's text). Characters typed elsewhere go to the name box, so the keypad writes the name.

#include "platform/gui/EditControl.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include <functional>
#include <string>

class DlgNodeName : public DlgPopup {
public:
    // taken(name): another node of the list has it; duplicateText is shown then.
    DlgNodeName(int templateId, plat::Window* parent, std::string current,
                std::function<bool(const std::string&)> taken, std::string duplicateText);

    const std::string& name() const { return name_; }

    bool onInitDialog() override;
    void onOK() override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

protected:
    // Trims and checks the name; false keeps the dialog open.
    bool acceptName();

    std::string current_;
    std::string name_;
    std::function<bool(const std::string&)> taken_;
    std::string duplicateText_;
    GreenButton ok_;
    GreenButton cancel_;
    plat::EditControl edit_;
};

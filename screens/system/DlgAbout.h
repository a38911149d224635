#pragma once
// About: the hardware generation, the model line, five lines of text and the start-up log, which
// "Show Log" / "Hide Log" shows and hides.

#include "resources/dialogs/system/SystemTemplates.h"
#include "ui/ColorEdit.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include "platform/gui/StaticControl.h"

#include <string>

class DlgAbout : public DlgPopup {
public:
    static constexpr int kTemplateId = SystemTemplates::kAbout;
    static constexpr int kModelId = SystemTemplates::kAboutModelId;
    static constexpr int kLogId = SystemTemplates::kAboutLogId;
    static constexpr int kLogButtonId = SystemTemplates::kAboutLogButtonId;

    DlgAbout(std::string title, std::string startupLog, plat::Window* parent);

    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    bool logShown() const;

private:
    std::string title_;
    std::string log_;
    GreenButton close_;
    GreenButton logButton_;
    ColorEdit logBox_;
    plat::StaticControl titleText_;
    plat::StaticControl model_;
};

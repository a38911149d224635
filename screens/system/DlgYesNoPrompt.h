#pragma once
// The Yes/No prompts of one class on three templates: the restart after an update (191), the DMM
// calibration (255) and the FDR calibration (195). Yes ends with 1 (IDOK), No with 2 (IDCANCEL).

#include "resources/dialogs/system/SystemTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include "platform/gui/StaticControl.h"

class DlgYesNoPrompt : public DlgPopup {
public:
    static constexpr int kTextId = SystemTemplates::kPromptTextId;
    static constexpr int kQuestionId = SystemTemplates::kPromptQuestionId;

    // templateId: 191, 255 or 195.
    DlgYesNoPrompt(int templateId, plat::Window* parent);

    bool onInitDialog() override;
    // The two texts of a prompt template ("" for another id).
    static const char* text(int templateId);
    static const char* question(int templateId);

private:
    GreenButton yes_;
    GreenButton no_;
    plat::StaticControl text_;
    plat::StaticControl question_;
};

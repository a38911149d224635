#pragma once
// "Save current sequence before taking this action?" (dialog 170), asked before an action that would
// drop unsaved sequence data. OK saves first (the save dialog runs inside this one) and, once saved,
// leaves the live sequence new and empty; Discard leaves it so without saving; Cancel keeps everything.
// A live sequence that was never stored (id 0) has no row to save into: OK names it first through the
// save-as function when there is one, else the prompt stays open.

#include "resources/dialogs/sequence/SequenceTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include <cstdint>
#include <functional>

class DlgSaveSequencePrompt : public DlgPopup {
public:
    static constexpr int kDialogId = SequenceTemplates::kSaveSequencePrompt;
    static constexpr int kDiscardId = SequenceTemplates::kDiscardId;
    static constexpr int kTextId = SequenceTemplates::kPromptTextId;

    // Names and stores the live sequence (the sequence commands' Save as); its new id, 0 when not.
    using SaveAs = std::function<std::int64_t()>;

    explicit DlgSaveSequencePrompt(plat::Window* parent, SaveAs saveAs = {});

    bool onInitDialog() override;
    void onOK() override;
    void onCommand(int id, int code) override;

private:
    // The live sequence new and empty: identity reset, data cleared (notified).
    static void dropLive();

    SaveAs saveAs_;
    GreenButton ok_, discard_, cancel_;
};

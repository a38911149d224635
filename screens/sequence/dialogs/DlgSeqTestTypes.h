#pragma once
// "Sequence Test Types ---- Pair Selection" (dialog 270): the pairs of VDC, VAC, RES and CAP and the
// wires of IDC and IAC for the sequence DMM test, applied to the live sequence at once. Choosing RES on
// more pairs than VDC raises VDC with it (and says so); lowering VDC under RES shows a caution. The
// choice can be kept as the PHONE or BLOCK preset (in memory), and both presets put back to the
// suggested defaults (written to TTYPES.DAT). Cancel puts back the six codes the dialog opened with.

#include "passes/dmm/SeqDmmPass.h"
#include "resources/dialogs/sequence/SequenceTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include "platform/gui/ComboBox.h"

#include <array>
#include <cstdint>

class DlgSeqTestTypes : public DlgPopup {
public:
    using T = SequenceTemplates;
    static constexpr int kDialogId = T::kSeqTestTypes;
    static constexpr int kVdc = T::kTypesVdcId, kVac = T::kTypesVacId, kRes = T::kTypesResId;
    static constexpr int kCap = T::kTypesCapId, kIdc = T::kTypesIdcId, kIac = T::kTypesIacId;
    static constexpr int kCaution = T::kTypesCautionId;
    static constexpr int kSavePhone = T::kTypesSavePhoneId, kSaveBlock = T::kTypesSaveBlockId;
    static constexpr int kRestore = T::kTypesRestoreId;

    static constexpr const char* kCautionAllPairs =
        "CAUTION: Resistance Test Type\nis set to All Pairs.\nVDC Test Type should be set\nto All Pairs.\n\n"
        "Resistance tests should only\nbe run on pairs without voltage.";
    static constexpr const char* kCautionBalanced =
        "CAUTION: Resistance Test Type\nis set to Balanced Pairs.\nVDC Test Type should be set\nto Balanced "
        "Pairs or All Pairs.\n\nResistance tests should only\nbe run on pairs without voltage.";
    static constexpr const char* kRaised =
        "Resistance tests should only\nbe run on pairs without voltage.\n\nTo Protect the VORNE and the\n"
        "phone system while performing\nresistance tests, VDC Test\nType was automatically set\nto match "
        "Resistance Test Type.";

    DlgSeqTestTypes(std::int64_t sequenceId, plat::Window* parent);

    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onCancel() override;

    const SeqDmmPass::Choices& chosen() const { return current_; }

private:
    void onChoice(int id);
    void savePreset(int row);
    void restoreDefaults();

    std::int64_t sequenceId_;
    std::array<plat::ComboBox, 6> combos_;
    GreenButton ok_, cancel_;
    SeqDmmPass::Choices opened_;
    SeqDmmPass::Choices current_;
};

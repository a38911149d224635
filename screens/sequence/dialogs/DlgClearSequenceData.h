#pragma once
// "Clear Sequence Data" (dialog 205): clears the current test's data of its stage, the current stage or
// the whole live sequence, in memory only or in memory and in the open job. The whole sequence cleared in
// the job loses its stage data but keeps its row and note, so the live sequence still names it. A failed
// clear in the job says "Error clearing sequence.", leaves the memory as it was and closes with OK.

#include "resources/dialogs/sequence/SequenceTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include <cstdint>

class DlgClearSequenceData : public DlgPopup {
public:
    static constexpr int kDialogId = SequenceTemplates::kClearSequenceData;
    static constexpr int kTestData = SequenceTemplates::kTestDataId;
    static constexpr int kStageData = SequenceTemplates::kStageDataId;
    static constexpr int kSequenceData = SequenceTemplates::kSequenceDataId;
    static constexpr int kMemoryOnly = SequenceTemplates::kMemoryOnlyId;
    static constexpr int kMemoryAndFile = SequenceTemplates::kMemoryAndFileId;
    static constexpr const char* kFailure = "Error clearing sequence.";

    DlgClearSequenceData(std::int64_t sequenceId, plat::Window* parent);

    bool onInitDialog() override;
    void onOK() override;

    // Whether a radio button is checked (tests and the screen capture).
    bool isChecked(int id) const;

private:
    bool clearInFile(int what, int stage, int testCode);
    void clearInMemory(int what, int stage, int testCode);
    void tell(const char* text);

    std::int64_t sequenceId_;
    GreenButton ok_, cancel_;
};

#pragma once
// "Save Sequence Data" (dialog 150): writes the current test's data of its stage, the current stage or
// the whole live sequence into the open job, choosing the unsaved blocks only, the unsaved and the
// empty ones, or all of them. A failed save says "Error saving data to job database." and closes with
// Cancel, so a prompt that started it stays open and nothing is dropped.

#include "resources/dialogs/sequence/SequenceTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include <cstdint>
#include <string>

class DlgSaveSequenceData : public DlgPopup {
public:
    static constexpr int kDialogId = SequenceTemplates::kSaveSequenceData;
    static constexpr int kTestData = SequenceTemplates::kTestDataId;
    static constexpr int kStageData = SequenceTemplates::kStageDataId;
    static constexpr int kSequenceData = SequenceTemplates::kSequenceDataId;
    static constexpr int kUnsavedOnly = SequenceTemplates::kUnsavedOnlyId;
    static constexpr int kUnsavedAndEmpty = SequenceTemplates::kUnsavedAndEmptyId;
    static constexpr int kAllData = SequenceTemplates::kAllDataId;
    static constexpr int kHeaderId = SequenceTemplates::kSaveHeaderId;
    static constexpr const char* kFailure = "Error saving data to job database.";

    // The sequence saved into: its row id and the name the header shows (a new sequence's row has its
    // name before the live sequence takes it).
    DlgSaveSequenceData(std::int64_t sequenceId, std::string sequenceName, plat::Window* parent);

    bool onInitDialog() override;
    void onOK() override;
    bool isChecked(int id) const;
    // Checks one of the three ways to save (their ids are not one range) and clears the other two.
    void chooseHow(int id);

    // The job's name as the header shows it: the path after its last "\", trimmed; "< unnamed >"
    // without a path.
    static std::string jobName(const std::string& path);

private:
    bool save(int what, int unsavedOnly, int unsavedAndEmpty);

    std::int64_t sequenceId_;
    std::string sequenceName_;
    GreenButton ok_, cancel_;
};

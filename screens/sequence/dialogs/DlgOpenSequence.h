#pragma once
// "Open Sequence" (dialog 149): the sequences stored in the open job with their target and date. The
// operator picks one (open mode) or, in the save-as variant, types a new name; either mode deletes a
// stored sequence after a Yes/No question. A sequence that is deleted while it is the live or the
// reference sequence leaves that store unstored (its identity reset), so a later save cannot write
// under a sequence row that is gone; a delete that fails is said and its row stays listed.

#include "jobdb/SequenceRow.h"
#include "resources/dialogs/sequence/SequenceTemplates.h"
#include "screens/jobdb/DlgStoredRecords.h"

#include <cstdint>
#include <string>

class DlgOpenSequence : public DlgStoredRecords {
public:
    static constexpr int kDialogId = SequenceTemplates::kOpenSequence;
    static constexpr int kListId = SequenceTemplates::kSequenceListId;
    static constexpr int kNameId = SequenceTemplates::kSequenceNameId;
    static constexpr int kDeleteId = SequenceTemplates::kSequenceDeleteId;
    static constexpr const char* kDeleteQuestion = "Are you sure you want to delete %s?";
    static constexpr const char* kDeleteFailed = "Error deleting sequence from job database.";

    explicit DlgOpenSequence(plat::Window* parent);

    // The stored sequences to list; set before the dialog is shown.
    void setRows(jobdb::SequenceRowArray rows) { rows_ = std::move(rows); }
    const jobdb::SequenceRowArray& rows() const { return rows_; }
    // Open mode: the row picked (rowId 0 until one is). Save-as mode: the name accepted.
    const jobdb::SequenceRow& chosen() const { return chosen_; }
    const std::string& typedName() const { return typedName_; }

    virtual int isOpenMode() const { return 1; }
    virtual std::string getTitle() const { return "Open Sequence"; }
    // Deletes the stored sequence of that row from the open job; 1 when it is gone.
    virtual int deleteRecord(const jobdb::SequenceRow& row);

    bool onInitDialog() override;

    // The proposed name "<location>_<target>_<yyyymmdd>" of the live sequence's place and a date.
    static std::string proposedName(const plat::SystemTime& date);
    // A stored sequence's date as listed: "1/9/2025 8:05:03".
    static std::string formatDate(const plat::SystemTime& date);

protected:
    bool picksStored() const override { return isOpenMode() != 0; }
    std::size_t recordCount() const override { return rows_.size(); }
    std::vector<std::string> recordCells(std::size_t index) const override;
    void onPicked(std::size_t index) override { chosen_ = rows_[index]; }
    void onNamed(const std::string& name) override { typedName_ = name; }
    // Asks Yes/No first.
    bool confirmDelete(std::size_t index) override;
    int deleteAt(std::size_t index) override { return deleteRecord(rows_[index]); }
    // The name box follows the row picked.
    void onSelectionChanged(int index) override;
    // Only the save-as variant takes typed keys into the name box.
    bool forwardsTyping() const override { return !isOpenMode(); }

private:
    jobdb::SequenceRowArray rows_;
    jobdb::SequenceRow chosen_;
    std::string typedName_;
};

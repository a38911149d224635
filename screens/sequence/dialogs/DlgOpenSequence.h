#pragma once
// "Open Sequence" (dialog 149): the sequences stored in the open job with their target and date. The
// operator picks one (open mode) or, in the save-as variant, types a new name; either mode deletes a
// stored sequence after a Yes/No question. A sequence that is deleted while it is the live or the
// reference sequence leaves that store unstored (its identity reset), so a later save cannot write
// under a sequence row that is gone; a delete that fails is said and its row stays listed.

#include "jobdb/SequenceRow.h"
#include "platform/gui/EditControl.h"
#include "platform/gui/ReportList.h"
#include "resources/dialogs/sequence/SequenceTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include <cstdint>
#include <string>

class DlgOpenSequence : public DlgPopup {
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
    int namePresent() const { return namePresent_; }

    virtual int isOpenMode() const { return 1; }
    virtual std::string getTitle() const { return "Open Sequence"; }
    // Deletes the stored sequence of that row from the open job; 1 when it is gone.
    virtual int deleteRecord(const jobdb::SequenceRow& row);
    // Asked before a typed name is accepted; nonzero accepts it.
    virtual int acceptName(const std::string& name);

    bool onInitDialog() override;
    void onOK() override;
    void onCommand(int id, int code) override;
    void onNotify(int id, int code, plat::LParam extra) override;
    // Keys typed while the name box lacks the focus still reach it in save-as mode.
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    // The list is drawn in the system's window colours, not the dialog's.
    void ctlColor(plat::Control& control, plat::CtlColors& colors) override;

    // The proposed name "<location>_<target>_<yyyymmdd>" of the live sequence's place and a date.
    static std::string proposedName(const plat::SystemTime& date);
    // A stored sequence's date as listed: "1/9/2025 8:05:03".
    static std::string formatDate(const plat::SystemTime& date);

private:
    void fillList();
    void onDelete();
    const jobdb::SequenceRow* selectedRow() const;

    jobdb::SequenceRowArray rows_;
    jobdb::SequenceRow chosen_;
    std::string typedName_;
    int namePresent_ = 0;
    GreenButton ok_, cancel_, delete_;
    plat::ReportList list_;
    plat::EditControl nameBox_;
};

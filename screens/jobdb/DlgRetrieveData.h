#pragma once
// The Save Data / Retrieve Data dialog (201) of the manual tests. The caller lists the stored runs of
// its test and hands them over; the dialog shows them and returns the run picked (Retrieve) or a new
// name typed (Save). Stored runs can be deleted from either mode; each test's variant supplies the
// deletion. A deletion that fails is reported and its run stays listed.

#include "jobdb/RunHeader.h"
#include "platform/gui/EditControl.h"
#include "platform/gui/ReportList.h"
#include "platform/gui/StaticControl.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include <cstdint>
#include <string>

class DlgRetrieveData : public DlgPopup {
public:
    static constexpr int kListId = JobDbTemplates::kRetrieveListId;
    static constexpr int kNameId = JobDbTemplates::kRetrieveNameId;
    static constexpr int kDeleteId = JobDbTemplates::kRetrieveDeleteId;
    static constexpr int kJobLineId = JobDbTemplates::kRetrieveJobLineId;
    static constexpr int kJobLabelId = JobDbTemplates::kRetrieveJobLabelId;

    explicit DlgRetrieveData(plat::Window* parent);

    // The runs to list; set before the dialog is shown.
    void setRuns(jobdb::RunHeaderArray runs) { runs_ = std::move(runs); }
    const jobdb::RunHeaderArray& getRuns() const { return runs_; }
    // Retrieve mode: the row id of the run picked, 0 until one is. Save mode: the name accepted.
    std::int64_t getRowId() const { return rowId_; }
    const std::string& getName() const { return name_; }
    int getNamePresent() const { return namePresent_; }

    // 1: a stored run must be picked (Retrieve); 0: a new name is typed (Save).
    virtual int mustExist() const { return 1; }
    virtual std::string getTitle() const { return "Retrieve Data"; }
    // Deletes that run from the open job; 1 when it is gone.
    virtual int deleteRecord(const jobdb::RunHeader& header) = 0;
    // Asked before a typed name is accepted; nonzero accepts it.
    virtual int acceptName(const std::string& name);

    bool onInitDialog() override;
    void onOK() override;
    void onCommand(int id, int code) override;
    void onNotify(int id, int code, plat::LParam extra) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    // The runs list is drawn in the system's window colours, not the dialog's.
    void ctlColor(plat::Control& control, plat::CtlColors& colors) override;

    // The job line for a job's device path: "< empty >" without a job, else the file name with " (U)"
    // on the USB disk or " (C)" on the CompactFlash card.
    static std::string jobLine(const std::string& path);
    // A run's date as listed: month/day/year hour:minute:second, "3/9/2024 10:05:07".
    static std::string formatDate(const plat::SystemTime& date);

private:
    void fillList();
    void onDelete();
    // The header the selected item maps to, or null.
    const jobdb::RunHeader* selectedHeader() const;

    std::int64_t rowId_ = 0;
    std::string name_;
    jobdb::RunHeaderArray runs_;
    int namePresent_ = 0;
    GreenButton ok_;
    GreenButton cancel_;
    GreenButton delete_;
    plat::ReportList list_;
    plat::EditControl nameBox_;
    plat::StaticControl jobLine_;
};

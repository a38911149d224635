#pragma once
// The Save Data / Retrieve Data dialog (201) of the manual tests. The caller lists the stored runs of
// its test and hands them over; the dialog shows them and returns the run picked (Retrieve) or a new
// name typed (Save). Stored runs can be deleted from either mode; each test's variant supplies the
// deletion. A deletion that fails is reported and its run stays listed.

#include "jobdb/RunHeader.h"
#include "platform/gui/StaticControl.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "screens/jobdb/DlgStoredRecords.h"

#include <cstdint>
#include <string>

class DlgRetrieveData : public DlgStoredRecords {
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
    int getNamePresent() const { return namePresent(); }

    // 1: a stored run must be picked (Retrieve); 0: a new name is typed (Save).
    virtual int mustExist() const { return 1; }
    virtual std::string getTitle() const { return "Retrieve Data"; }
    // Deletes that run from the open job; 1 when it is gone.
    virtual int deleteRecord(const jobdb::RunHeader& header) = 0;

    bool onInitDialog() override;

    // The job line for a job's device path: "< empty >" without a job, else the file name with " (U)"
    // on the USB disk or " (C)" on the CompactFlash card.
    static std::string jobLine(const std::string& path);
    // A run's date as listed: month/day/year hour:minute:second, "3/9/2024 10:05:07".
    static std::string formatDate(const plat::SystemTime& date);

protected:
    bool picksStored() const override { return mustExist() != 0; }
    std::size_t recordCount() const override { return runs_.size(); }
    std::vector<std::string> recordCells(std::size_t index) const override;
    void onPicked(std::size_t index) override { rowId_ = runs_[index].rowId; }
    void onNamed(const std::string& name) override { name_ = name; }
    int deleteAt(std::size_t index) override { return deleteRecord(runs_[index]); }

private:
    std::int64_t rowId_ = 0;
    std::string name_;
    jobdb::RunHeaderArray runs_;
    plat::StaticControl jobLine_;
};

/*
 * Supplies DlgStoredRecords with the runs of a manual test. The constructor passes the dialog's
 * item ids and the failure text. Initialisation shows the open job's file on the job line and
 * builds a Name and Date list titled by getTitle. The record hooks map list indices to runs_ for
 * picking, naming and deletion.
 */
#include "screens/jobdb/DlgRetrieveData.h"

#include "jobdb/JobDatabase.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "ui/AppFonts.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kNameWidth = 270;
constexpr int kDateWidth = 180;
constexpr const char* kDeleteFailed = "Error deleting data from job database.";

// The device path's first four characters, compared as the device's file systems compare names.
bool onUsbDisk(const std::string& path) {
    constexpr std::string_view usb = "\\USB";
    if (path.size() < usb.size()) return false;
    for (std::size_t i = 0; i < usb.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(path[i])) != usb[i]) return false;
    return true;
}

} // namespace

DlgRetrieveData::DlgRetrieveData(plat::Window* parent)
    : DlgStoredRecords(JobDbTemplates::kRetrieveData, parent, {kListId, kNameId, kDeleteId, kDeleteFailed}) {
    JobDbTemplates::registerAll();
}

std::string DlgRetrieveData::jobLine(const std::string& path) {
    if (path.empty()) return "< empty >";
    const auto slash = path.rfind('\\');
    // With no backslash the whole path is the file name; "\Card\A.VRN" gives "A.VRN (C)".
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return file + (onUsbDisk(path) ? " (U)" : " (C)");
}

std::string DlgRetrieveData::formatDate(const plat::SystemTime& date) {
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d", date.wMonth, date.wDay, date.wYear, date.wHour,
                  date.wMinute, date.wSecond);
    return text;
}

bool DlgRetrieveData::onInitDialog() {
    DlgPopup::onInitDialog();
    attachControl(jobLine_, kJobLineId);
    setControlFont(kJobLabelId, AppFonts::tahoma10Bold(), true);
    setControlFont(kJobLineId, AppFonts::tahoma10Bold(), true);
    jobLine_.setWindowText(jobLine(jobdb::JobDatabase::instance().getPath()));

    initRecords({{"Name", kNameWidth}, {"Date", kDateWidth}}, getTitle());

    // Save types a name; Retrieve starts in the list, so the arrow keys pick a run at once.
    if (!mustExist())
        nameBox().setFocus();
    else
        list().setFocus();
    return false;
}

std::vector<std::string> DlgRetrieveData::recordCells(std::size_t index) const {
    const jobdb::RunHeader& run = runs_[index];
    // An undated run shows an empty Date cell.
    return {run.name, run.dated ? formatDate(run.date) : std::string()};
}

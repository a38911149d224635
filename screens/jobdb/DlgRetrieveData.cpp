#include "screens/jobdb/DlgRetrieveData.h"

#include "jobdb/JobDatabase.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/SystemColors.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessageOK.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kNameWidth = 270;
constexpr int kDateWidth = 180;
constexpr const char* kDeleteFailed = "Error deleting data from job database.";

std::string trimmed(const std::string& text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The device path's first four characters, compared as the device's file systems compare names.
bool onUsbDisk(const std::string& path) {
    constexpr std::string_view usb = "\\USB";
    if (path.size() < usb.size()) return false;
    for (std::size_t i = 0; i < usb.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(path[i])) != usb[i]) return false;
    return true;
}

} // namespace

DlgRetrieveData::DlgRetrieveData(plat::Window* parent) : DlgPopup(JobDbTemplates::kRetrieveData, parent) {
    JobDbTemplates::registerAll();
}

int DlgRetrieveData::acceptName(const std::string&) {
    return 1;
}

std::string DlgRetrieveData::jobLine(const std::string& path) {
    if (path.empty()) return "< empty >";
    const auto slash = path.rfind('\\');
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
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachControl(list_, kListId);
    attachControl(nameBox_, kNameId);
    attachOwnerDrawButton(delete_, kDeleteId);
    attachControl(jobLine_, kJobLineId);
    setControlFont(kJobLabelId, AppFonts::tahoma10Bold(), true);
    setControlFont(kJobLineId, AppFonts::tahoma10Bold(), true);

    jobLine_.setWindowText(jobLine(jobdb::JobDatabase::instance().getPath()));

    delete_.setEnabled(false);
    if (mustExist()) nameBox_.show(false);

    placeTopLeft(mustExist() == 0);

    namePresent_ = 0;
    list_.insertColumn(0, "", 0);
    list_.insertColumn(1, "Name", kNameWidth);
    list_.insertColumn(2, "Date", kDateWidth);
    list_.setExtendedStyle(list_.extendedStyle() | plat::LVS_EX_GRIDLINES | plat::LVS_EX_FULLROWSELECT);

    fillList();
    setTitle(getTitle());

    // Save types a name; Retrieve starts in the list, so the arrow keys pick a run at once.
    if (!mustExist())
        nameBox_.setFocus();
    else
        list_.setFocus();
    return false;
}

void DlgRetrieveData::fillList() {
    list_.deleteAllItems();
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const int row = list_.insertItem(static_cast<int>(i), "");
        list_.setItemData(row, static_cast<std::intptr_t>(i));
        list_.setItemText(row, 1, runs_[i].name);
        list_.setItemText(row, 2, runs_[i].dated ? formatDate(runs_[i].date) : std::string());
    }
}

const jobdb::RunHeader* DlgRetrieveData::selectedHeader() const {
    const int row = list_.getSelectedRow();
    if (row < 0) return nullptr;
    const std::intptr_t index = list_.getItemData(row);
    if (index < 0 || static_cast<std::size_t>(index) >= runs_.size()) return nullptr;
    return &runs_[static_cast<std::size_t>(index)];
}

void DlgRetrieveData::onOK() {
    if (mustExist()) {
        const jobdb::RunHeader* header = selectedHeader();
        if (!header) return;
        rowId_ = header->rowId;
        endDialog(plat::IDOK);
        return;
    }
    const std::string name = trimmed(nameBox_.windowText());
    if (name.empty() || !acceptName(name)) return;
    name_ = name;
    endDialog(plat::IDOK);
}

void DlgRetrieveData::onDelete() {
    const jobdb::RunHeader* header = selectedHeader();
    if (!header) return;
    if (!deleteRecord(*header)) {
        // The run is still in the job: say so, and keep it listed.
        DlgMessageOK box(kDeleteFailed, this);
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                          reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box)));
        return;
    }
    // The headers stay as they are, so the items left still map to theirs.
    list_.deleteItem(list_.getSelectedRow());
    delete_.setEnabled(false);
}

void DlgRetrieveData::onCommand(int id, int code) {
    if (id == kDeleteId && code == plat::BN_CLICKED)
        onDelete();
    else if (id == kNameId && code == plat::EN_CHANGE)
        namePresent_ = nameBox_.windowText().empty() ? 0 : 1;
    else
        DlgPopup::onCommand(id, code);
}

void DlgRetrieveData::onNotify(int id, int code, plat::LParam extra) {
    if (id != kListId) {
        DlgPopup::onNotify(id, code, extra);
        return;
    }
    if (code == plat::LVN_ITEMCHANGED)
        delete_.setEnabled(selectedHeader() != nullptr);
    else if (code == plat::NM_DBLCLK && mustExist())
        onOK();
}

void DlgRetrieveData::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    DlgPopup::ctlColor(control, colors);
    if (control.id() != kListId) return;
    colors.brush = plat::SystemColors::get(plat::SystemColors::WindowBg);
    colors.bkColor = colors.brush;
    colors.text = plat::SystemColors::get(plat::SystemColors::WindowText);
    colors.mode = plat::BkMode::Opaque;
}

plat::LResult DlgRetrieveData::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_CHAR && nameBox_.exists() && !nameBox_.hasFocus()) {
        nameBox_.sendMessage(plat::WM_CHAR, w, l);
        return 0;
    }
    return DlgPopup::windowProc(message, w, l);
}

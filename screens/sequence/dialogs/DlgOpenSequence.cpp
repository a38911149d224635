#include "screens/sequence/dialogs/DlgOpenSequence.h"

#include "screens/jobdb/DlgRetrieveData.h"
#include "screens/sequence/dialogs/MainWindowModal.h"
#include "screens/sequence/dialogs/SequenceHeader.h"

#include "jobdb/DeleteSequenceOp.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/DeviceClock.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/SystemColors.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr int kNameWidth = 200;
constexpr int kTargetWidth = 150;
constexpr int kDateWidth = 100;

std::string trimmed(const std::string& text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A store that named the deleted sequence is no longer stored: it keeps its data but not the id.
void forgetDeleted(jobdb::SequenceResults& store, std::int64_t id) {
    if (id != 0 && store.getSequenceId() == id) store.resetIdentity();
}

} // namespace

DlgOpenSequence::DlgOpenSequence(plat::Window* parent) : DlgPopup(kDialogId, parent) {
    SequenceTemplates::registerAll();
}

std::string DlgOpenSequence::formatDate(const plat::SystemTime& date) {
    return DlgRetrieveData::formatDate(date);
}

std::string DlgOpenSequence::proposedName(const plat::SystemTime& date) {
    const SequenceHeader h = SequenceHeader::current();
    char day[16];
    std::snprintf(day, sizeof day, "%4d%02d%02d", date.wYear, date.wMonth, date.wDay);
    return h.location + "_" + h.target + "_" + day;
}

int DlgOpenSequence::deleteRecord(const jobdb::SequenceRow& row) {
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    if (!db) return 0;
    if (jobdb::DeleteSequenceOp(row.rowId, jobdb::LiveSequence).run(db, 1) != 1) return 0;
    forgetDeleted(jobdb::LiveSequence, row.rowId);
    forgetDeleted(jobdb::ReferenceSequence, row.rowId);
    return 1;
}

int DlgOpenSequence::acceptName(const std::string&) {
    return 1;
}

bool DlgOpenSequence::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachControl(list_, kListId);
    attachControl(nameBox_, kNameId);
    attachOwnerDrawButton(delete_, kDeleteId);
    delete_.setEnabled(false);
    const bool open = isOpenMode() != 0;
    if (open) nameBox_.show(false);
    placeTopLeft(!open);

    namePresent_ = 0;
    list_.insertColumn(0, "", 0);
    list_.insertColumn(1, "Name", kNameWidth);
    list_.insertColumn(2, "Target", kTargetWidth);
    list_.insertColumn(3, "Date", kDateWidth);
    list_.setExtendedStyle(list_.extendedStyle() | plat::LVS_EX_GRIDLINES | plat::LVS_EX_FULLROWSELECT);
    fillList();
    setTitle(getTitle());
    if (open) return true;
    nameBox_.setFocus();
    nameBox_.setWindowText(proposedName(plat::DeviceClock::instance().getLocalTime()));
    namePresent_ = 1;
    return false;
}

void DlgOpenSequence::fillList() {
    list_.deleteAllItems();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const jobdb::SequenceRow& r = rows_[i];
        const int row = list_.insertItem(static_cast<int>(i), "");
        list_.setItemData(row, static_cast<std::intptr_t>(i));
        list_.setItemText(row, 1, r.name);
        list_.setItemText(row, 2, r.targetName);
        list_.setItemText(row, 3, r.dated ? formatDate(r.date) : std::string());
    }
}

const jobdb::SequenceRow* DlgOpenSequence::selectedRow() const {
    const int row = list_.getSelectedRow();
    if (row < 0) return nullptr;
    const std::intptr_t index = list_.getItemData(row);
    if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return nullptr;
    return &rows_[static_cast<std::size_t>(index)];
}

void DlgOpenSequence::onOK() {
    if (isOpenMode()) {
        const jobdb::SequenceRow* row = selectedRow();
        if (!row) return;
        chosen_ = *row;
        endDialog(plat::IDOK);
        return;
    }
    const std::string name = trimmed(nameBox_.windowText());
    if (name.empty() || !acceptName(name)) return;
    typedName_ = name;
    endDialog(plat::IDOK);
}

void DlgOpenSequence::onDelete() {
    const jobdb::SequenceRow* row = selectedRow();
    if (!row) return;
    std::string question = kDeleteQuestion;
    question.replace(question.find("%s"), 2, row->name);
    DlgMessage ask(question, this);
    if (runThroughMainWindow(ask) != plat::IDOK) return;
    if (!deleteRecord(*row)) {
        // Still in the job: say so and keep it listed.
        DlgMessageOK box(kDeleteFailed, this);
        runThroughMainWindow(box);
        return;
    }
    // The records stay as they are, so the rows left still map to theirs.
    list_.deleteItem(list_.getSelectedRow());
    delete_.setEnabled(selectedRow() != nullptr);
}

void DlgOpenSequence::onCommand(int id, int code) {
    if (id == kDeleteId && code == plat::BN_CLICKED)
        onDelete();
    else if (id == kNameId && code == plat::EN_CHANGE)
        namePresent_ = nameBox_.windowText().empty() ? 0 : 1;
    else
        DlgPopup::onCommand(id, code);
}

void DlgOpenSequence::onNotify(int id, int code, plat::LParam extra) {
    if (id != kListId) {
        DlgPopup::onNotify(id, code, extra);
        return;
    }
    if (code == plat::LVN_ITEMCHANGED) {
        const jobdb::SequenceRow* row = selectedRow();
        delete_.setEnabled(row != nullptr);
        nameBox_.setWindowText(row ? row->name : std::string());
    } else if (code == plat::NM_DBLCLK && isOpenMode()) {
        onOK();
    }
}

void DlgOpenSequence::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    DlgPopup::ctlColor(control, colors);
    if (control.id() != kListId) return;
    colors.brush = plat::SystemColors::get(plat::SystemColors::WindowBg);
    colors.bkColor = colors.brush;
    colors.text = plat::SystemColors::get(plat::SystemColors::WindowText);
    colors.mode = plat::BkMode::Opaque;
}

plat::LResult DlgOpenSequence::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_CHAR && !isOpenMode() && nameBox_.exists() && !nameBox_.hasFocus()) {
        nameBox_.sendMessage(plat::WM_CHAR, w, l);
        return 0;
    }
    return DlgPopup::windowProc(message, w, l);
}

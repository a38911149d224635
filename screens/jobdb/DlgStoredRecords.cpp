/*
 * Implements the shared stored-records dialog on hooks a variant supplies. initRecords attaches
 * the controls and fills the list, and each row carries its record index as item data, which
 * selectedIndex maps back. OK hands either the selected record to onPicked or the trimmed,
 * accepted name to onNamed. Delete consults confirmDelete and deleteAt and removes the row only on
 * success.
 */
#include "screens/jobdb/DlgStoredRecords.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/SystemColors.h"
#include "ui/DlgMessageOK.h"

#include <string_view>

namespace {

// Blank-only text becomes an empty string, which onOK treats as no name.
std::string trimmed(const std::string& text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

DlgStoredRecords::DlgStoredRecords(int templateId, plat::Window* parent, Items items)
    : DlgPopup(templateId, parent), items_(items) {}

// The default accepts every non-empty name; a variant overrides it to refuse one and keep the
// dialog open.
int DlgStoredRecords::acceptName(const std::string&) {
    return 1;
}

void DlgStoredRecords::initRecords(std::initializer_list<Column> columns, const std::string& title) {
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachControl(list_, items_.list);
    attachControl(nameBox_, items_.name);
    attachOwnerDrawButton(delete_, items_.deleteButton);
    delete_.setEnabled(false);
    const bool pick = picksStored();
    if (pick) nameBox_.show(false);
    placeTopLeft(!pick);

    namePresent_ = 0;
    // Column 0 has zero width and no title, so the variant's columns start at 1.
    list_.insertColumn(0, "", 0);
    int column = 1;
    for (const Column& c : columns) list_.insertColumn(column++, c.title, c.width);
    list_.setExtendedStyle(list_.extendedStyle() | plat::LVS_EX_GRIDLINES | plat::LVS_EX_FULLROWSELECT);
    fillList();
    setTitle(title);
}

void DlgStoredRecords::fillList() {
    list_.deleteAllItems();
    for (std::size_t i = 0; i < recordCount(); ++i) {
        const int row = list_.insertItem(static_cast<int>(i), "");
        // The item data is the record index, so a row still maps to its record after other rows
        // are deleted.
        list_.setItemData(row, static_cast<std::intptr_t>(i));
        int column = 1;
        for (const std::string& text : recordCells(i)) list_.setItemText(row, column++, text);
    }
}

int DlgStoredRecords::selectedIndex() const {
    const int row = list_.getSelectedRow();
    if (row < 0) return -1;
    const std::intptr_t index = list_.getItemData(row);
    // Out-of-range item data counts as no selection, so a stale row never indexes past the
    // records.
    if (index < 0 || static_cast<std::size_t>(index) >= recordCount()) return -1;
    return static_cast<int>(index);
}

void DlgStoredRecords::onOK() {
    if (picksStored()) {
        const int index = selectedIndex();
        // With no selected row, OK does nothing and the dialog stays open.
        if (index < 0) return;
        onPicked(static_cast<std::size_t>(index));
        endDialog(plat::IDOK);
        return;
    }
    const std::string name = trimmed(nameBox_.windowText());
    if (name.empty() || !acceptName(name)) return;
    onNamed(name);
    endDialog(plat::IDOK);
}

void DlgStoredRecords::onDelete() {
    const int index = selectedIndex();
    if (index < 0 || !confirmDelete(static_cast<std::size_t>(index))) return;
    if (!deleteAt(static_cast<std::size_t>(index))) {
        // Still in the job: say so and keep it listed.
        DlgMessageOK box(items_.deleteFailed, this);
        // Without a main window the failure goes unreported, but the row still stays.
        if (plat::mainWindow())
            plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                              reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box)));
        return;
    }
    // The records stay as they are, so the rows left still map to theirs; no row is selected now.
    list_.deleteItem(list_.getSelectedRow());
    // Delete stays disabled until LVN_ITEMCHANGED reports a valid selection again.
    delete_.setEnabled(false);
}

void DlgStoredRecords::onCommand(int id, int code) {
    if (id == items_.deleteButton && code == plat::BN_CLICKED)
        onDelete();
    else if (id == items_.name && code == plat::EN_CHANGE)
        namePresent_ = nameBox_.windowText().empty() ? 0 : 1;
    else
        DlgPopup::onCommand(id, code);
}

void DlgStoredRecords::onNotify(int id, int code, plat::LParam extra) {
    if (id != items_.list) {
        DlgPopup::onNotify(id, code, extra);
        return;
    }
    if (code == plat::LVN_ITEMCHANGED) {
        const int index = selectedIndex();
        delete_.setEnabled(index >= 0);
        onSelectionChanged(index);
    } else if (code == plat::NM_DBLCLK && picksStored()) {
        onOK();
    }
}

void DlgStoredRecords::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    DlgPopup::ctlColor(control, colors);
    if (control.id() != items_.list) return;
    colors.brush = plat::SystemColors::get(plat::SystemColors::WindowBg);
    colors.bkColor = colors.brush;
    colors.text = plat::SystemColors::get(plat::SystemColors::WindowText);
    colors.mode = plat::BkMode::Opaque;
}

plat::LResult DlgStoredRecords::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_CHAR && forwardsTyping() && nameBox_.exists() && !nameBox_.hasFocus()) {
        nameBox_.sendMessage(plat::WM_CHAR, w, l);
        return 0;
    }
    return DlgPopup::windowProc(message, w, l);
}

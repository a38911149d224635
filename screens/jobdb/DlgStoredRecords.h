#pragma once
// What the dialogs over stored records of the open job share (the runs of a manual test, the stored
// sequences): a list of the records drawn in the system's window colours, a name box, OK, Cancel and
// Delete. In pick mode the operator picks a listed record; otherwise a new name is typed, trimmed and
// accepted by the variant. Either mode deletes the selected record; a deletion that fails is reported
// and its record stays listed.

#include "platform/gui/EditControl.h"
#include "platform/gui/ReportList.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class DlgStoredRecords : public DlgPopup {
public:
    // The dialog's item ids and the message of a failed deletion.
    struct Items {
        int list;
        int name;
        int deleteButton;
        const char* deleteFailed;
    };
    // A list column after the hidden first one.
    struct Column {
        const char* title;
        int width;
    };

    DlgStoredRecords(int templateId, plat::Window* parent, Items items);

    // Nonzero while the name box holds text.
    int namePresent() const { return namePresent_; }
    // Asked before a typed name is accepted; nonzero accepts it.
    virtual int acceptName(const std::string& name);

    void onOK() override;
    void onCommand(int id, int code) override;
    void onNotify(int id, int code, plat::LParam extra) override;
    // Keys typed while the name box lacks the focus still reach it.
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    // The list is drawn in the system's window colours, not the dialog's.
    void ctlColor(plat::Control& control, plat::CtlColors& colors) override;

protected:
    // True: a stored record is picked; false: a new name is typed.
    virtual bool picksStored() const = 0;
    virtual std::size_t recordCount() const = 0;
    // The texts of a record's columns after the hidden first one.
    virtual std::vector<std::string> recordCells(std::size_t index) const = 0;
    virtual void onPicked(std::size_t index) = 0;
    virtual void onNamed(const std::string& name) = 0;
    // Asked before a deletion; false keeps the record.
    virtual bool confirmDelete(std::size_t) { return true; }
    // Deletes the record from the open job; 1 when it is gone.
    virtual int deleteAt(std::size_t index) = 0;
    // A new selection in the list (index -1: none).
    virtual void onSelectionChanged(int) {}
    // Whether keys typed elsewhere go to the name box.
    virtual bool forwardsTyping() const { return true; }

    // Attaches the buttons, the list and the name box, hides the name box in pick mode, places the
    // dialog, lists the records under these columns and sets the title.
    void initRecords(std::initializer_list<Column> columns, const std::string& title);
    // The record the selected row maps to, or -1.
    int selectedIndex() const;
    plat::EditControl& nameBox() { return nameBox_; }
    void setNamePresent(int present) { namePresent_ = present; }
    plat::ReportList& list() { return list_; }

private:
    void fillList();
    void onDelete();

    Items items_;
    int namePresent_ = 0;
    GreenButton ok_, cancel_, delete_;
    plat::ReportList list_;
    plat::EditControl nameBox_;
};

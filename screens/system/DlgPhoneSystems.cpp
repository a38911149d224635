/*
 * Fills a combo from the phone system table, with each item carrying its table entry's pointer as
 * item data. While open, the dialog observes the table, and every report rebuilds the list. OK
 * closes the dialog and hands the chosen entry's pointer to the main window.
 */
#include "screens/system/DlgPhoneSystems.h"

#include "ui/AppFonts.h"

#include "core/boards/pbx/PhoneSystemTable.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"

DlgPhoneSystems::DlgPhoneSystems(PhoneSystemTable& table, plat::Window* parent)
    : DlgPopup(kTemplateId, parent), table_(table) {
    SystemTemplates::registerAll();
}

DlgPhoneSystems::~DlgPhoneSystems() { detachHooks(); }

bool DlgPhoneSystems::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachOwnerDrawButton(upload_, plat::IDOK);
    attachControl(combo_, kComboId);
    combo_.setFont(&AppFonts::tahoma14());
    combo_.resetContent();
    // The first fill is done by hand here; after that, each table report calls update again until
    // detachHooks.
    table_.attach(this, kTableEvent, 1);
    attached_ = true;
    update(kTableEvent);
    centreOnScreen(false);
    return true;
}

void DlgPhoneSystems::detachHooks() {
    // attached_ makes a second call a no-op, as when both the base and the destructor detach.
    if (attached_) table_.detach(this);
    attached_ = false;
    DlgPopup::detachHooks();
}

// Entries without copyable names are skipped, so a combo index can differ from its table index.
// For example, if entry 1 is skipped, the current entry at table index 2 sits at combo index 1,
// which is why the pointer rides as item data.
void DlgPhoneSystems::update(std::int32_t) {
    if (!combo_.exists()) return;
    combo_.resetContent();
    const PhoneSystemEntry* current = table_.current();
    int select = -1;
    for (int i = 0; i < table_.count(); ++i) {
        const PhoneSystemEntry* entry = table_.entryAt(i);
        std::string file, name;
        if (!entry || !table_.copyNames(entry, file, name)) continue;
        const int index = combo_.addString(name);
        combo_.setItemData(index, reinterpret_cast<std::intptr_t>(entry));
        if (entry == current) select = index;
    }
    // An empty list is left with no selection, so onOK returns without closing.
    if (combo_.getCount() > 0) combo_.setCurSel(select >= 0 ? select : 0);
}

void DlgPhoneSystems::onOK() {
    const int selected = combo_.getCurSel();
    if (selected < 0) return; // nothing chosen: the dialog stays open
    const std::intptr_t entry = combo_.getItemData(selected);
    if (!entry) return;
    endDialog(plat::IDOK);
    // Posted after the dialog ends, so the main window reads the entry pointer only once the
    // dialog has gone.
    plat::postMessage(plat::mainWindow(), plat::WM_APP_INSTALL_DECODER, 0, static_cast<plat::LParam>(entry));
}

/*
 * A file-browser dialog that mirrors a jobdb::FileBrowserModel. It fills a roots combo and a
 * report list from the model and turns clicks, typing and list notifications into model calls.
 * After each change it refills the list or updates single rows. Message and confirm boxes run
 * through the main window, not as the browser's own children. nameTyped_ records whether the name
 * box holds operator-typed text, which accept passes to the model.
 */
#include "screens/jobdb/DlgFileBrowser.h"

#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/SystemColors.h"
#include "screens/jobdb/DlgFolderName.h"
#include "screens/jobdb/DlgRenameFile.h"
#include "screens/jobdb/JobDbBitmaps.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"

namespace {

using Ids = JobDbTemplates;

// The request goes by address in the message, so it must outlive the handling of the message. tell
// and ask keep their boxes on the stack for the whole call.
int runThroughMain(plat::ModalRequest& dialog) {
    return static_cast<int>(plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                                              reinterpret_cast<plat::LParam>(&dialog)));
}

// The program's device, else one at the default root (a browser opened before start-up finished).
std::shared_ptr<plat::DeviceFileSystem> device() {
    if (auto current = plat::DeviceFileSystem::current()) return current;
    // Each call without a current device builds a new, unshared device.
    return std::make_shared<plat::DeviceFileSystem>(plat::DeviceFileSystem::chooseRoot(""));
}

} // namespace

// device_ is declared before model_, so it is built first and *device_ is valid when model_ takes
// it.
DlgFileBrowser::DlgFileBrowser(plat::Window* parent, int storageRoot, Mode mode)
    : DlgPopup(mode == Mode::OpenPcap ? Ids::kPcapBrowser : Ids::kFileBrowser, parent),
      device_(device()), model_(mode, storageRoot, *device_) {
    JobDbTemplates::registerAll();
    JobDbBitmaps::install();
}

void DlgFileBrowser::tell(const std::string& text) {
    // Empty text shows no box, which lets callers such as onPaste pass a failure string without
    // checking it.
    if (text.empty()) return;
    DlgMessageOK box(text, this);
    runThroughMain(box);
}

bool DlgFileBrowser::ask(const std::string& text) {
    DlgMessage box(text, this);
    // Only IDOK counts as yes; any other end code means no.
    return runThroughMain(box) == plat::IDOK;
}

bool DlgFileBrowser::onInitDialog() {
    DlgPopup::onInitDialog();
    setTitle(model_.title());
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachOwnerDrawButton(root_, Ids::kBrowserRootId);
    attachOwnerDrawButton(up_, Ids::kBrowserUpId);
    attachOwnerDrawButton(newFolder_, Ids::kBrowserNewId);
    attachOwnerDrawButton(rename_, Ids::kBrowserRenameId);
    attachOwnerDrawButton(delete_, Ids::kBrowserDeleteId);
    attachOwnerDrawButton(copy_, Ids::kBrowserCopyId);
    attachOwnerDrawButton(cut_, Ids::kBrowserCutId);
    attachOwnerDrawButton(paste_, Ids::kBrowserPasteId);
    attachControl(roots_, Ids::kBrowserRootsId);
    attachControl(list_, Ids::kBrowserListId);
    attachControl(name_, Ids::kBrowserNameId);
    // The filter radios are attached only when the model offers a choice of filter.
    if (model_.hasFilterChoice()) {
        attachControl(allFiles_, Ids::kBrowserAllFilesId);
        attachControl(extensionFiles_, Ids::kBrowserExtensionFilesId);
        extensionFiles_.setWindowText(model_.extension() + " Files");
        allFiles_.setCheck(!model_.filterByExtension());
        extensionFiles_.setCheck(model_.filterByExtension());
    }
    list_.insertColumn(0, "Name", kNameWidth);
    list_.insertColumn(1, "Size", kSizeWidth);
    list_.insertColumn(2, "Date", kDateWidth);
    list_.setExtendedStyle(list_.extendedStyle() | plat::LVS_EX_GRIDLINES | plat::LVS_EX_FULLROWSELECT);
    // The editing buttons start disabled; fillList ends in onSelectionChanged, which sets them
    // from the selection.
    for (plat::Button* b : {&rename_, &delete_, &copy_, &cut_, &paste_})
        b->setEnabled(false);
    list_.setImageList(plat::ImageList::fromStrip(plat::Bitmap::load(JobDbBitmaps::kFileImages),
                                                  JobDbBitmaps::kImageWidth, JobDbBitmaps::kKeyColour));
    fillRoots();
    fillList();
    placeTopLeft(true);
    return true;
}

void DlgFileBrowser::fillRoots() {
    model_.fillRoots();
    roots_.resetContent();
    int selected = -1;
    for (const std::string& root : model_.roots()) {
        const int index = roots_.addString(root);
        // The entry named "USB" is selected when the root is Usb. Otherwise the last entry not
        // named "USB" is selected; for roots {"CF","USB"} with root CF, index 0 is chosen.
        if ((root == "USB") == (model_.storageRoot() == jobdb::FileBrowserModel::Usb)) selected = index;
    }
    if (selected >= 0) roots_.setCurSel(selected);
}

void DlgFileBrowser::fillList() {
    list_.deleteAllItems();
    model_.fillList();
    // Rows are inserted in the model's item order, so a row index equals an item index, which
    // selectedName relies on.
    int row = 0;
    for (const jobdb::BrowserItem& item : model_.items()) {
        list_.insertItem(row, item.name);
        list_.setItemImage(row, item.image);
        list_.setItemText(row, 1, item.sizeText);
        list_.setItemText(row, 2, item.dateText);
        ++row;
    }
    onSelectionChanged();
}

std::string DlgFileBrowser::selectedName() const {
    // The name as the medium holds it, from the model, whose items the rows show in their order: the
    // list's own text is what the screen can show, and a name that is no UTF-8 does not survive it.
    const int row = list_.getSelectedRow();
    const std::vector<jobdb::BrowserItem>& items = model_.items();
    if (row < 0 || row >= static_cast<int>(items.size())) return {};
    return items[static_cast<std::size_t>(row)].name;
}

void DlgFileBrowser::onSelectionChanged() {
    const std::string name = selectedName();
    const jobdb::BrowserItem* item = name.empty() ? nullptr : model_.find(name);
    const bool file = item != nullptr && !item->isFolder;
    rename_.setEnabled(!name.empty());
    delete_.setEnabled(!name.empty());
    // Folders cannot be copied or cut. A selected name the model cannot find still enables both
    // buttons.
    copy_.setEnabled(!name.empty() && (item == nullptr || file));
    cut_.setEnabled(!name.empty() && (item == nullptr || file));
    if (file) name_.setWindowText(name);
    paste_.setEnabled(model_.pasteEnabled());
    // Only a file's name is copied into the name box. Clearing nameTyped_ makes the selection take
    // precedence over text typed earlier.
    nameTyped_ = false;
}

void DlgFileBrowser::accept() {
    // The model decides the outcome from the name box text, the selected row and whether the text
    // was typed.
    const jobdb::FileBrowserModel::Choice choice = model_.accept(name_.windowText(), selectedName(), nameTyped_);
    using Choice = jobdb::FileBrowserModel::Choice;
    switch (choice.kind) {
    case Choice::Nothing: return;
    case Choice::Message: tell(choice.message); return;
    case Choice::EnteredFolder:
        nameTyped_ = false;
        fillList();
        return;
    case Choice::ConfirmOverwrite:
        if (!ask(choice.message)) return;
        // A confirmed overwrite continues as a normal choice; a refusal leaves the dialog open.
        [[fallthrough]];
    case Choice::Chosen:
        resultPath_ = choice.path;
        endDialog(plat::IDOK);
        return;
    }
}

void DlgFileBrowser::onOK() { accept(); }

void DlgFileBrowser::onNewFolder() {
    // The prompt is shown again after each failure until a folder is made or the operator cancels.
    for (;;) {
        DlgFolderName prompt(this);
        if (runThroughMain(prompt) != plat::IDOK) return;
        const std::string failure = model_.newFolder(prompt.name());
        if (failure.empty()) {
            fillList();
            return;
        }
        tell(failure);
    }
}

void DlgFileBrowser::onRename() {
    const std::string old = selectedName();
    if (old.empty()) return;
    DlgRenameFile prompt(this, old);
    if (runThroughMain(prompt) != plat::IDOK) return;
    const std::string failure = model_.rename(old, prompt.name());
    if (!failure.empty()) {
        tell(failure);
        return;
    }
    // Only the row's text changes; the list is not refilled.
    list_.setItemText(list_.getSelectedRow(), 0, prompt.name());
}

void DlgFileBrowser::onDelete() {
    const std::string name = selectedName();
    if (name.empty() || !ask("Are you sure you want to delete " + name + "?")) return;
    const std::string failure = model_.remove(name);
    if (!failure.empty()) {
        tell(failure);
        return;
    }
    // Removes just that row, then recomputes the button states for whatever is selected next.
    list_.deleteItem(list_.getSelectedRow());
    onSelectionChanged();
}

void DlgFileBrowser::onRemember(bool cut) {
    paste_.setEnabled(model_.remember(selectedName(), cut));
}

void DlgFileBrowser::onPaste() {
    // Each question the model raises during the paste is asked through a Yes/No box. The list is
    // refilled even when the paste fails.
    const std::string failure = model_.paste([this](const std::string& question) { return ask(question); });
    fillList();
    tell(failure);
}

void DlgFileBrowser::onCommand(int id, int code) {
    if (id == Ids::kBrowserRootsId) {
        // The list is refilled only when the model accepts the chosen root.
        if (code == plat::CBN_SELCHANGE && roots_.getCurSel() >= 0 &&
            model_.chooseRoot(roots_.getItemText(roots_.getCurSel())))
            fillList();
        return;
    }
    if (id == Ids::kBrowserNameId) {
        // The flag is set while the box holds text. Navigation, a new selection and a double click
        // clear it.
        if (code == plat::EN_CHANGE) nameTyped_ = !name_.windowText().empty();
        return;
    }
    // Every command that is not a click goes to the base class before the id switch.
    if (code != plat::BN_CLICKED) {
        DlgPopup::onCommand(id, code);
        return;
    }
    switch (id) {
    case Ids::kBrowserRootId:
        nameTyped_ = false;
        model_.goRoot();
        fillList();
        break;
    case Ids::kBrowserUpId:
        nameTyped_ = false;
        if (model_.goUp()) fillList();
        break;
    case Ids::kBrowserNewId: onNewFolder(); break;
    case Ids::kBrowserRenameId: onRename(); break;
    case Ids::kBrowserDeleteId: onDelete(); break;
    case Ids::kBrowserCopyId: onRemember(false); break;
    case Ids::kBrowserCutId: onRemember(true); break;
    case Ids::kBrowserPasteId: onPaste(); break;
    case Ids::kBrowserAllFilesId:
        model_.setFilterByExtension(false);
        fillList();
        break;
    case Ids::kBrowserExtensionFilesId:
        model_.setFilterByExtension(true);
        fillList();
        break;
    default: DlgPopup::onCommand(id, code);
    }
}

void DlgFileBrowser::onNotify(int id, int code, plat::LParam extra) {
    if (id != Ids::kBrowserListId) {
        DlgPopup::onNotify(id, code, extra);
        return;
    }
    if (code == plat::LVN_ITEMCHANGED) {
        onSelectionChanged();
    } else if (code == plat::NM_DBLCLK) {
        // Clearing the flag makes accept use the double-clicked row rather than the typed text.
        nameTyped_ = false;
        accept();
    }
}

plat::LResult DlgFileBrowser::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    // Characters typed while focus is elsewhere are forwarded to the name box; the exists check
    // covers messages that arrive before the box is attached.
    if (message == plat::WM_CHAR && name_.exists() && !name_.hasFocus()) {
        name_.sendMessage(plat::WM_CHAR, w, l);
        return 0;
    }
    return DlgPopup::windowProc(message, w, l);
}

// The list alone is drawn opaque in the system window colours, over whatever the popup chose.
void DlgFileBrowser::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    DlgPopup::ctlColor(control, colors);
    if (control.id() != Ids::kBrowserListId) return;
    colors.brush = plat::SystemColors::get(plat::SystemColors::WindowBg);
    colors.bkColor = colors.brush;
    colors.text = plat::SystemColors::get(plat::SystemColors::WindowText);
    colors.mode = plat::BkMode::Opaque;
}

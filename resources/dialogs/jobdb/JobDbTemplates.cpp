/*
 * Defines the job database dialogs as constant item tables and registers them with the same
 * once-only pattern as the base templates. They include the retrieve-data list, two file browsers,
 * name prompts, notes editors, the change-target question, the location and target mapping tree
 * and its node and target editors. Each dialog reuses the base title id 1059, and repeated blocks
 * of items are produced by local macros that are undefined right after use. Most dialogs keep a
 * 7-unit margin, with the action buttons in a column on the right or in a row at the bottom.
 */
#include "resources/dialogs/jobdb/JobDbTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"

#include <mutex>

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace {

// Report-style lists, which the layout comments size by their columns.
constexpr std::uint32_t kListStyle =
    plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP | plat::LVS_REPORT;
constexpr std::uint32_t kEditStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP;

// The list is wide enough for its two columns (270 + 180 pixels) and a scroll bar; the whole dialog
// leaves room for the input panel below it in Save mode.
constexpr DialogItem kRetrieveDataItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Retrieve Data", 7, 5, 376, 12, plat::kItemCentredText},
    {JobDbTemplates::kRetrieveJobLabelId, ItemKind::Static, "Job Name:", 7, 22, 56, 10, plat::kItemLeftText},
    {JobDbTemplates::kRetrieveJobLineId, ItemKind::Static, "", 65, 22, 262, 10, plat::kItemLeftText},
    {JobDbTemplates::kRetrieveListId, ItemKind::ListView, "", 7, 35, 320, 150, kListStyle},
    {JobDbTemplates::kRetrieveNameId, ItemKind::Edit, "", 7, 191, 320, 14, kEditStyle},
    {JobDbTemplates::kRetrieveDeleteId, ItemKind::Button, "Delete", 335, 35, 48, 16, plat::kItemPushButton},
    {plat::IDOK, ItemKind::Button, "OK", 335, 169, 48, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 335, 190, 48, 16, plat::kItemPushButton},
};

constexpr std::uint32_t kComboStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP | plat::WS_VSCROLL;
constexpr std::uint32_t kRadioStyle = plat::kItemVisible | plat::WS_TABSTOP | plat::BS_AUTORADIOBUTTON;
// The notes editor is kEditStyle plus a vertical scroll bar and the multi-line and want-return
// flags.
constexpr std::uint32_t kNotesStyle = kEditStyle | plat::WS_VSCROLL | plat::ES_MULTILINE | plat::ES_WANTRETURN;

// The file browser: the list's three columns take 280 + 67 + 80 pixels; the file manager's buttons
// stand in a column on the right.
#define VORNE_BROWSER_ITEMS(title)                                                                            \
    {BaseTemplates::kTitleId, ItemKind::Static, title, 7, 5, 339, 12, plat::kItemCentredText},                \
        {JobDbTemplates::kBrowserLookInId, ItemKind::Static, "Look in:", 7, 23, 32, 10, plat::kItemLeftText}, \
        {JobDbTemplates::kBrowserRootsId, ItemKind::ComboBox, "", 41, 20, 50, 14, kComboStyle},              \
        {JobDbTemplates::kBrowserRootId, ItemKind::Button, "Root", 97, 20, 38, 14, plat::kItemPushButton},    \
        {JobDbTemplates::kBrowserUpId, ItemKind::Button, "Up", 139, 20, 38, 14, plat::kItemPushButton},       \
        {JobDbTemplates::kBrowserNewId, ItemKind::Button, "New", 181, 20, 38, 14, plat::kItemPushButton}

// Adds the two filter radios next to the shared header row, where the Root, Up and New buttons
// stand 42 apart and are 38 wide.
constexpr DialogItem kFileBrowserItems[] = {
    VORNE_BROWSER_ITEMS("Open Job"),
    {JobDbTemplates::kBrowserAllFilesId, ItemKind::Button, "All Files", 226, 17, 70, 10, kRadioStyle},
    {JobDbTemplates::kBrowserExtensionFilesId, ItemKind::Button, ".VRN Files", 226, 28, 70, 10, kRadioStyle},
    {JobDbTemplates::kBrowserListId, ItemKind::ListView, "", 7, 42, 287, 168, kListStyle},
    {JobDbTemplates::kBrowserNameId, ItemKind::Edit, "", 7, 215, 287, 14, kEditStyle},
    {JobDbTemplates::kBrowserRenameId, ItemKind::Button, "Rename", 297, 42, 54, 16, plat::kItemPushButton},
    {JobDbTemplates::kBrowserDeleteId, ItemKind::Button, "Delete", 298, 62, 50, 16, plat::kItemPushButton},
    {JobDbTemplates::kBrowserCopyId, ItemKind::Button, "Copy", 298, 90, 50, 16, plat::kItemPushButton},
    {JobDbTemplates::kBrowserCutId, ItemKind::Button, "Cut", 298, 110, 50, 16, plat::kItemPushButton},
    {JobDbTemplates::kBrowserPasteId, ItemKind::Button, "Paste", 298, 130, 50, 16, plat::kItemPushButton},
    {plat::IDOK, ItemKind::Button, "OK", 298, 193, 50, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 298, 213, 50, 16, plat::kItemPushButton},
};

// The same browser without the filter radios; it uses the same ids, so one piece of handling code
// can serve both dialogs.
constexpr DialogItem kPcapBrowserItems[] = {
    VORNE_BROWSER_ITEMS("Open PCAP File"),
    {JobDbTemplates::kBrowserListId, ItemKind::ListView, "", 7, 42, 287, 168, kListStyle},
    {JobDbTemplates::kBrowserNameId, ItemKind::Edit, "", 7, 215, 287, 14, kEditStyle},
    {JobDbTemplates::kBrowserRenameId, ItemKind::Button, "Rename", 297, 42, 54, 16, plat::kItemPushButton},
    {JobDbTemplates::kBrowserDeleteId, ItemKind::Button, "Delete", 298, 62, 50, 16, plat::kItemPushButton},
    {JobDbTemplates::kBrowserCopyId, ItemKind::Button, "Copy", 298, 90, 50, 16, plat::kItemPushButton},
    {JobDbTemplates::kBrowserCutId, ItemKind::Button, "Cut", 298, 110, 50, 16, plat::kItemPushButton},
    {JobDbTemplates::kBrowserPasteId, ItemKind::Button, "Paste", 298, 130, 50, 16, plat::kItemPushButton},
    {plat::IDOK, ItemKind::Button, "OK", 298, 193, 50, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 298, 213, 50, 16, plat::kItemPushButton},
};
#undef VORNE_BROWSER_ITEMS

// The edit spans 7 to 209, and Cancel at 161 + 48 also ends at 209, so the buttons align with the
// edit's right edge in the 216-wide dialog.
constexpr DialogItem kFolderNameItems[] = {
    {JobDbTemplates::kNamePromptLabelId, ItemKind::Static, "Enter folder name:", 7, 10, 200, 10, plat::kItemLeftText},
    {JobDbTemplates::kNamePromptEditId, ItemKind::Edit, "", 7, 24, 202, 14, kEditStyle},
    {plat::IDOK, ItemKind::Button, "OK", 109, 47, 48, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 161, 47, 48, 16, plat::kItemPushButton},
};

// Same layout and ids as the folder prompt, with only the label text changed.
constexpr DialogItem kRenameFileItems[] = {
    {JobDbTemplates::kNamePromptLabelId, ItemKind::Static, "Enter new file name:", 7, 10, 200, 10,
     plat::kItemLeftText},
    {JobDbTemplates::kNamePromptEditId, ItemKind::Edit, "", 7, 24, 202, 14, kEditStyle},
    {plat::IDOK, ItemKind::Button, "OK", 109, 47, 48, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 161, 47, 48, 16, plat::kItemPushButton},
};

// Shared by both notes dialogs, which differ only in their title; the editor runs from 7 to 294
// and the buttons stand at 298.
#define VORNE_NOTES_ITEMS(title)                                                                            \
    {BaseTemplates::kTitleId, ItemKind::Static, title, 7, 5, 339, 12, plat::kItemCentredText},              \
        {JobDbTemplates::kNotesEditId, ItemKind::Edit, "", 7, 22, 287, 180, kNotesStyle},                   \
        {JobDbTemplates::kNotesClearId, ItemKind::Button, "Clear", 298, 22, 50, 16, plat::kItemPushButton}, \
        {plat::IDOK, ItemKind::Button, "OK", 298, 166, 50, 16, plat::kItemPushButton},                      \
        {plat::IDCANCEL, ItemKind::Button, "Cancel", 298, 186, 50, 16, plat::kItemPushButton}

constexpr DialogItem kJobNotesItems[] = {VORNE_NOTES_ITEMS("Job Notes")};
constexpr DialogItem kSequenceNotesItems[] = {VORNE_NOTES_ITEMS("Sequence Notes")};
#undef VORNE_NOTES_ITEMS

constexpr DialogItem kChangeTargetItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Change Target", 7, 5, 226, 12, plat::kItemCentredText},
    {JobDbTemplates::kChangeTargetTextId, ItemKind::Static,
     "The current sequence must be closed to allow a change in target.\n\n\nDo you wish to proceed to close "
     "the current sequence?",
     7, 22, 226, 60, plat::kItemCentredText},
    {plat::IDOK, ItemKind::Button, "Yes", 66, 88, 48, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "No", 126, 88, 48, 16, plat::kItemPushButton},
};

constexpr std::uint32_t kTreeStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP;
constexpr std::uint32_t kOwnerButton = plat::kItemVisible | plat::BS_OWNERDRAW;

// Items with id -1 are fixed labels that no code looks up. The tree runs from 7 to 287, and the
// button column at 294 + 52 ends 7 units inside the 353-wide dialog.
constexpr DialogItem kTargetMappingItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Location and Target Mapping and Selection", 7, 5, 339, 12,
     plat::kItemCentredText},
    {-1, ItemKind::Static,
     "To add a new location or target, click on a node below then click Insert Location or Target", 7, 19, 339, 18,
     plat::kItemCentredText},
    {JobDbTemplates::kMappingTreeId, ItemKind::TreeView, "", 7, 40, 280, 203, kTreeStyle},
    {-1, ItemKind::Static, "Insert", 294, 40, 52, 10, plat::kItemCentredText},
    {JobDbTemplates::kMappingLocationId, ItemKind::Button, "Location", 294, 51, 52, 16, plat::kItemPushButton},
    {JobDbTemplates::kMappingTargetId, ItemKind::Button, "Target", 294, 70, 52, 16, plat::kItemPushButton},
    {JobDbTemplates::kMappingWireId, ItemKind::Button, "Wire", 294, 89, 52, 16, plat::kItemPushButton, true},
    {JobDbTemplates::kMappingEditId, ItemKind::Button, "Edit", 294, 113, 52, 16, plat::kItemPushButton},
    {JobDbTemplates::kMappingDeleteId, ItemKind::Button, "Delete", 294, 132, 52, 16, plat::kItemPushButton},
    {JobDbTemplates::kMappingNullTargetId, ItemKind::Button, "Null Target", 294, 151, 52, 16, plat::kItemPushButton,
     true},
    {JobDbTemplates::kMappingExportId, ItemKind::Button, "Export ...", 294, 170, 52, 16, plat::kItemPushButton},
    {plat::IDOK, ItemKind::Button, "OK", 294, 207, 52, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 294, 227, 52, 16, plat::kItemPushButton},
};

// The same layout as the name prompts above, but with the node-name ids, so the location and wire
// prompts share one set of ids.
#define VORNE_NODE_NAME_ITEMS(label)                                                                          \
    {JobDbTemplates::kNodeNameLabelId, ItemKind::Static, label, 7, 10, 200, 10, plat::kItemLeftText},        \
        {JobDbTemplates::kNodeNameEditId, ItemKind::Edit, "", 7, 24, 202, 14, kEditStyle},                   \
        {plat::IDOK, ItemKind::Button, "OK", 109, 47, 48, 16, plat::kItemPushButton},                        \
        {plat::IDCANCEL, ItemKind::Button, "Cancel", 161, 47, 48, 16, plat::kItemPushButton}

constexpr DialogItem kNewLocationItems[] = {VORNE_NODE_NAME_ITEMS("Enter new location name:")};
constexpr DialogItem kNewWireItems[] = {VORNE_NODE_NAME_ITEMS("Enter new wire name:")};
#undef VORNE_NODE_NAME_ITEMS

// For n from 1 to 8, makes an owner-drawn toggle with id kFirstWireToggleId + n - 1 at x 7 + (n -
// 1) * 20. A label showing n is placed just above it. For example, n = 8 gives id
// kFirstWireToggleId + 7 at x 147, ending at 163, just left of the legend buttons at 170.
#define VORNE_WIRE_TOGGLE(n)                                                                                   \
    {JobDbTemplates::kFirstWireToggleId + n - 1, ItemKind::Button, "", 7 + (n - 1) * 20, 62, 16, 14, kOwnerButton}, \
        {-1, ItemKind::Static, #n, 7 + (n - 1) * 20, 52, 16, 9, plat::kItemCentredText}

constexpr DialogItem kEditTargetItems[] = {
    {JobDbTemplates::kNodeNameLabelId, ItemKind::Static, "Edit target name:", 7, 7, 200, 10, plat::kItemLeftText},
    {JobDbTemplates::kNodeNameEditId, ItemKind::Edit, "", 7, 19, 202, 14, kEditStyle},
    {JobDbTemplates::kTargetModularId, ItemKind::Button, "Modular", 7, 36, 60, 10, kRadioStyle, true},
    {JobDbTemplates::kTargetCustomId, ItemKind::Button, "Custom", 70, 36, 60, 10, kRadioStyle, true},
    {-1, ItemKind::Static, "Select available wires", 7, 41, 160, 10, plat::kItemLeftText},
    VORNE_WIRE_TOGGLE(1), VORNE_WIRE_TOGGLE(2), VORNE_WIRE_TOGGLE(3), VORNE_WIRE_TOGGLE(4),
    VORNE_WIRE_TOGGLE(5), VORNE_WIRE_TOGGLE(6), VORNE_WIRE_TOGGLE(7), VORNE_WIRE_TOGGLE(8),
    {JobDbTemplates::kLegendOnId, ItemKind::Button, "", 170, 52, 16, 14, kOwnerButton},
    {1380, ItemKind::Static, "On", 189, 55, 20, 10, plat::kItemLeftText},
    {JobDbTemplates::kLegendOffId, ItemKind::Button, "", 170, 70, 16, 14, kOwnerButton},
    {1127, ItemKind::Static, "Off", 189, 73, 20, 10, plat::kItemLeftText},
    {plat::IDOK, ItemKind::Button, "OK", 109, 98, 48, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 161, 98, 48, 16, plat::kItemPushButton},
};
#undef VORNE_WIRE_TOGGLE

// All of these dialogs are centred popups; the name prompts share the 216 by 69 size, and the
// browsers and notes editors share the 353 width.
constexpr DialogTemplate kTemplates[] = {
    {JobDbTemplates::kTargetMapping, 0, 0, 353, 250, plat::DS_CENTER, kTargetMappingItems},
    {JobDbTemplates::kNewLocation, 0, 0, 216, 69, plat::DS_CENTER, kNewLocationItems},
    {JobDbTemplates::kNewWire, 0, 0, 216, 69, plat::DS_CENTER, kNewWireItems},
    {JobDbTemplates::kEditTarget, 0, 0, 216, 120, plat::DS_CENTER, kEditTargetItems},
    {JobDbTemplates::kRetrieveData, 0, 0, 390, 212, plat::DS_CENTER, kRetrieveDataItems},
    {JobDbTemplates::kFileBrowser, 0, 0, 353, 236, plat::DS_CENTER, kFileBrowserItems},
    {JobDbTemplates::kPcapBrowser, 0, 0, 353, 236, plat::DS_CENTER, kPcapBrowserItems},
    {JobDbTemplates::kFolderName, 0, 0, 216, 69, plat::DS_CENTER, kFolderNameItems},
    {JobDbTemplates::kRenameFile, 0, 0, 216, 69, plat::DS_CENTER, kRenameFileItems},
    {JobDbTemplates::kJobNotes, 0, 0, 353, 209, plat::DS_CENTER, kJobNotesItems},
    {JobDbTemplates::kSequenceNotes, 0, 0, 353, 209, plat::DS_CENTER, kSequenceNotesItems},
    {JobDbTemplates::kChangeTarget, 0, 0, 240, 110, plat::DS_CENTER, kChangeTargetItems},
};

} // namespace

void JobDbTemplates::registerAll() {
    // Guarded by its own once_flag, independent of BaseTemplates::registerAll.
    static std::once_flag once;
    std::call_once(once, [] { plat::DialogTemplates::add(kTemplates); });
}

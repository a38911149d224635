#include "resources/dialogs/jobdb/JobDbTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"

#include <mutex>

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace {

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

constexpr DialogTemplate kTemplates[] = {
    {JobDbTemplates::kRetrieveData, 0, 0, 390, 212, plat::DS_CENTER, kRetrieveDataItems},
};

} // namespace

void JobDbTemplates::registerAll() {
    static std::once_flag once;
    std::call_once(once, [] { plat::DialogTemplates::add(kTemplates); });
}

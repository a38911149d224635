/*
 * Defines the base dialog layouts as constant item tables and registers them once. Each item row
 * holds an id, a kind, a text, a position, a size and a style, and each template holds an id, a
 * size, a style and its item table.
 */
#include "resources/dialogs/base/BaseTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"

#include <mutex>

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace {

// Every base template except the tab bar uses this centred popup style; the tab bar is a child
// template.
constexpr std::uint32_t kPopupStyle = plat::DS_CENTER;
constexpr std::uint32_t kChildStyle = plat::WS_CHILD;

constexpr DialogItem kMessageOKItems[] = {
    {BaseTemplates::kMessageTextId, ItemKind::Static, "", 10, 7, 162, 41, plat::kItemCentredText},
    {plat::IDOK, ItemKind::Button, "OK", 68, 56, 46, 14, plat::kItemPushButton},
};

constexpr DialogItem kMessageOKLargeItems[] = {
    {BaseTemplates::kMessageTextId, ItemKind::Static, "", 10, 7, 280, 117, plat::kItemCentredText},
    {plat::IDOK, ItemKind::Button, "OK", 127, 134, 46, 14, plat::kItemPushButton},
};

constexpr DialogItem kMessageYesNoItems[] = {
    {BaseTemplates::kMessageTextId, ItemKind::Static, "", 10, 10, 100, 26, plat::kItemCentredText},
    {plat::IDOK, ItemKind::Button, "Yes", 10, 43, 46, 12, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "No", 65, 43, 46, 12, plat::kItemPushButton},
};

constexpr DialogItem kProgressItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "", 8, 6, 200, 12, plat::kItemCentredText},
    {BaseTemplates::kBusyBarId, ItemKind::Static, "", 8, 23, 200, 21, plat::WS_CHILD | plat::WS_VISIBLE},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 85, 51, 46, 12, plat::kItemPushButton},
};

constexpr DialogItem kTabBarItems[] = {
    {BaseTemplates::kJobTabId, ItemKind::Button, "Job", 1, 1, 42, 20, plat::kItemPushButton},
    {BaseTemplates::kSequenceTabId, ItemKind::Button, "Sequence", 46, 1, 42, 20, plat::kItemPushButton},
    {BaseTemplates::kManualTabId, ItemKind::Button, "Manual", 91, 1, 42, 20, plat::kItemPushButton},
    {BaseTemplates::kOptionsTabId, ItemKind::Button, "Options", 136, 1, 42, 20, plat::kItemPushButton},
    {BaseTemplates::kConfigTabId, ItemKind::Button, "Config", 181, 1, 42, 20, plat::kItemPushButton},
    {BaseTemplates::kSystemTabId, ItemKind::Button, "System", 226, 1, 44, 20, plat::kItemPushButton},
};

constexpr DialogTemplate kTemplates[] = {
    {BaseTemplates::kMessageOK, 0, 0, 182, 77, kPopupStyle, kMessageOKItems},
    {BaseTemplates::kMessageOKLarge, 0, 0, 300, 155, kPopupStyle, kMessageOKLargeItems},
    {BaseTemplates::kMessageYesNo, 0, 0, 122, 61, kPopupStyle, kMessageYesNoItems},
    {BaseTemplates::kProgress, 0, 0, 216, 70, kPopupStyle, kProgressItems},
    {BaseTemplates::kTabBar, 0, 0, 272, 30, kChildStyle, kTabBarItems},
};

} // namespace

void BaseTemplates::registerAll() {
    // call_once adds the table a single time; later calls from any thread return, and a call made
    // during the first one waits for it to finish.
    static std::once_flag once;
    std::call_once(once, [] { plat::DialogTemplates::add(kTemplates); });
}

#include "shell/ShellTemplates.h"

#include "shell/ScreenCatalogue.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"

#include <mutex>
#include <vector>

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace {

// The splash fills the screen (534 x 369 dialog units are 800 x 600 pixels).
constexpr DialogItem kInitialSetupItems[] = {
    {1059, ItemKind::Static, "VORNE", 10, 8, 514, 22, plat::kItemVisible | plat::SS_CENTER},
    {ShellTemplates::kModelLine, ItemKind::Static, "JVL-5300 Telephone and Line Analyzer", 10, 32, 514, 14,
     plat::kItemVisible | plat::SS_CENTER},
    {1171, ItemKind::Static, "", 10, 50, 514, 10, plat::kItemVisible | plat::SS_CENTER},
    {1172, ItemKind::Static, "", 10, 60, 514, 10, plat::kItemVisible | plat::SS_CENTER},
    {1173, ItemKind::Static, "", 10, 70, 514, 10, plat::kItemVisible | plat::SS_CENTER},
    {1174, ItemKind::Static, "", 10, 80, 514, 10, plat::kItemVisible | plat::SS_CENTER},
    {1175, ItemKind::Static, "", 10, 90, 514, 10, plat::kItemVisible | plat::SS_CENTER},
    {ShellTemplates::kLogBox, ItemKind::Edit, "", 40, 104, 454, 250,
     plat::kItemVisible | plat::ES_MULTILINE | plat::ES_READONLY | plat::WS_VSCROLL},
};

constexpr DialogItem kScreenItems[] = {
    {1059, ItemKind::Static, "", 40, 6, 358, 16, plat::kItemVisible | plat::SS_CENTER},
};
constexpr DialogItem kPanelItems[] = {
    {1059, ItemKind::Static, "", 4, 4, 85, 12, plat::kItemVisible | plat::SS_CENTER},
};

} // namespace

void ShellTemplates::registerAll() {
    static std::once_flag once;
    std::call_once(once, [] {
        static std::vector<DialogTemplate> all;
        all.push_back({kInitialSetup, 0, 0, 534, 369, plat::WS_CHILD, kInitialSetupItems});
        for (const ScreenCatalogue::Entry& e : ScreenCatalogue::screens())
            all.push_back({e.dialogId, 0, 0, 438, 430, plat::WS_CHILD, kScreenItems});
        for (const ScreenCatalogue::Entry& e : ScreenCatalogue::panels())
            all.push_back({e.dialogId, 0, 0, 93, 378, plat::WS_CHILD, kPanelItems});
        plat::DialogTemplates::add(all);
    });
}

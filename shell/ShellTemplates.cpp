#include "shell/ShellTemplates.h"

#include "shell/ScreenCatalogue.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"

#include <mutex>
#include <vector>

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace {

// The splash fills the screen (534 x 369 dialog units are 800 x 600 pixels).
constexpr DialogItem kInitialSetupItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "VORNE", 10, 8, 514, 22,
     plat::kItemVisible | plat::SS_CENTER},
    {ShellTemplates::kModelLine, ItemKind::Static, "JVL-5300 Telephone and Line Analyzer", 10, 32, 514, 14,
     plat::kItemVisible | plat::SS_CENTER},
    {ShellTemplates::kFirstInfoLine, ItemKind::Static, "", 10, 50, 514, 10,
     plat::kItemVisible | plat::SS_CENTER},
    {ShellTemplates::kFirstInfoLine + 1, ItemKind::Static, "", 10, 60, 514, 10,
     plat::kItemVisible | plat::SS_CENTER},
    {ShellTemplates::kFirstInfoLine + 2, ItemKind::Static, "", 10, 70, 514, 10,
     plat::kItemVisible | plat::SS_CENTER},
    {ShellTemplates::kFirstInfoLine + 3, ItemKind::Static, "", 10, 80, 514, 10,
     plat::kItemVisible | plat::SS_CENTER},
    {ShellTemplates::kFirstInfoLine + 4, ItemKind::Static, "", 10, 90, 514, 10,
     plat::kItemVisible | plat::SS_CENTER},
    {ShellTemplates::kLogBox, ItemKind::Edit, "", 40, 104, 454, 250,
     plat::kItemVisible | plat::ES_MULTILINE | plat::ES_READONLY | plat::WS_VSCROLL},
};

constexpr DialogItem kScreenItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "", 40, 6, 358, 16, plat::kItemVisible | plat::SS_CENTER},
};
constexpr DialogItem kPanelItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "", 4, 4, 85, 12, plat::kItemVisible | plat::SS_CENTER},
};

} // namespace

void ShellTemplates::registerAll() {
    // call_once ensures that repeated or concurrent calls register the set only once.
    static std::once_flag once;
    std::call_once(once, [] {
        // A stand-in only where no template of the id exists yet: a screen's own template, added by its
        // library before or after this, always wins over the stand-in.
        static std::vector<DialogTemplate> all;
        all.push_back({kInitialSetup, 0, 0, 534, 369, plat::WS_CHILD, kInitialSetupItems});
        for (const ScreenCatalogue::Entry& e : ScreenCatalogue::screens())
            if (!plat::DialogTemplates::find(e.dialogId))
                all.push_back({e.dialogId, 0, 0, 438, 430, plat::WS_CHILD, kScreenItems});
        for (const ScreenCatalogue::Entry& e : ScreenCatalogue::panels())
            if (!plat::DialogTemplates::find(e.dialogId))
                all.push_back({e.dialogId, 0, 0, 93, 378, plat::WS_CHILD, kPanelItems});
        // The whole set goes to the registry in a single add call.
        plat::DialogTemplates::add(all);
    });
}

#include "resources/dialogs/system/SystemTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"

#include <mutex>

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace {

constexpr DialogItem kInstallDecoderItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Installing Phone System Decoder", 8, 6, 200, 12,
     plat::kItemVisible | plat::SS_CENTER},
    {SystemTemplates::kInstallDecoderTextId, ItemKind::Static, "", 8, 22, 200, 14,
     plat::kItemVisible | plat::SS_CENTER},
    {SystemTemplates::kInstallDecoderProgressId, ItemKind::Progress, "", 12, 40, 192, 10, plat::kItemVisible},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 85, 56, 46, 12, plat::kItemPushButton},
};

constexpr DialogTemplate kTemplates[] = {
    {SystemTemplates::kInstallDecoder, 0, 0, 216, 74, plat::DS_CENTER, kInstallDecoderItems},
};

} // namespace

void SystemTemplates::registerAll() {
    static std::once_flag once;
    std::call_once(once, [] { plat::DialogTemplates::add(kTemplates); });
}

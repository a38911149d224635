/*
 * Four small templates, numbered 7101 to 7104, from which the test screens and panels are built.
 * registerAll adds them to the global template table and is called from each test window's
 * constructor. Each item lists its id, kind, text, position, size and style. The two dialog
 * templates are centred, and the screen and panel templates are child windows.
 */
#pragma once
// Templates of small dialogs and screens built only for these tests.

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"

namespace testtemplates {

inline constexpr int kWithTitle = 7101;
inline constexpr int kWithoutTitle = 7102;
inline constexpr int kScreen = 7103;
inline constexpr int kPanel = 7104;

// Every item is a visible child window; SS_CENTER, LVS_REPORT or BS_AUTOCHECKBOX is added per
// item.
inline constexpr std::uint32_t kVis = plat::WS_CHILD | plat::WS_VISIBLE;
inline constexpr plat::DialogItem kWithTitleItems[] = {
    {1059, plat::ItemKind::Static, "Title", 4, 4, 150, 12, kVis | plat::SS_CENTER},
    {1200, plat::ItemKind::ListView, "", 4, 20, 150, 100, kVis | plat::LVS_REPORT},
    {1201, plat::ItemKind::Static, "Plain", 4, 130, 100, 10, kVis},
};
inline constexpr plat::DialogItem kWithoutTitleItems[] = {
    {1201, plat::ItemKind::Static, "Plain", 4, 4, 100, 10, kVis},
};
inline constexpr plat::DialogItem kScreenItems[] = {
    {1059, plat::ItemKind::Static, "Manual DMM", 40, 4, 300, 14, kVis | plat::SS_CENTER},
    {1400, plat::ItemKind::Custom, "", 4, 4, 24, 400, kVis},
    {1401, plat::ItemKind::Custom, "", 34, 24, 24, 120, kVis},
    {1402, plat::ItemKind::Custom, "", 64, 24, 24, 120, kVis},
    {1403, plat::ItemKind::ListView, "", 100, 24, 200, 100, kVis | plat::LVS_REPORT},
};
inline constexpr plat::DialogItem kPanelItems[] = {
    {1059, plat::ItemKind::Static, "Panel", 4, 4, 80, 12, kVis | plat::SS_CENTER},
    {1331, plat::ItemKind::Button, "Digital", 10, 24, 73, 20, kVis},
    {1043, plat::ItemKind::Button, "Mute", 10, 50, 73, 10, kVis | plat::BS_AUTOCHECKBOX},
};
// Each entry gives the template id, position, size, window style and its items array.
inline constexpr plat::DialogTemplate kAll[] = {
    {kWithTitle, 0, 0, 160, 150, plat::DS_CENTER, kWithTitleItems},
    {kWithoutTitle, 0, 0, 120, 40, plat::DS_CENTER, kWithoutTitleItems},
    {kScreen, 0, 0, 438, 430, plat::WS_CHILD, kScreenItems},
    {kPanel, 0, 0, 93, 378, plat::WS_CHILD, kPanelItems},
};

inline void registerAll() {
    plat::DialogTemplates::add(kAll);
}

} // namespace testtemplates

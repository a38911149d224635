#include "resources/dialogs/manual/ManualTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace {

// The layout is drawn in pixels of the 658 x 560 main pane and kept in dialog units.
constexpr int X(int px) {
    return (px * 4 + 3) / 6;
}
constexpr int Y(int px) {
    return (px * 8 + 6) / 13;
}

constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;
constexpr std::uint32_t kList = plat::kItemVisible | plat::LVS_REPORT;

constexpr int kListLeft = 42, kListWidth = 332, kRight = 384, kRightWidth = 268;
constexpr int kColumn = kListWidth / 4;

constexpr DialogItem kDmmItems[] = {
    {1059, ItemKind::Static, "DMM", X(44), Y(2), X(330), Y(22), plat::kItemCentredText},
    {1061, ItemKind::Static, "Manual", X(44), Y(24), X(330), Y(16), plat::kItemCentredText},
    {1066, ItemKind::Button, "Start", X(500), Y(4), X(150), Y(40), plat::kItemPushButton},
    // Pairs view.
    {1075, ItemKind::Static, "VDC (V)", X(kListLeft), Y(40), X(kColumn), Y(12), plat::kItemCentredText},
    {1077, ItemKind::Static, "VAC (V)", X(kListLeft + kColumn), Y(40), X(kColumn), Y(12),
     plat::kItemCentredText},
    {1079, ItemKind::Static, "R", X(kListLeft + 2 * kColumn), Y(40), X(kColumn), Y(12),
     plat::kItemCentredText},
    {1080, ItemKind::Static, "C (F)", X(kListLeft + 3 * kColumn), Y(40), X(kColumn), Y(12),
     plat::kItemCentredText},
    {1051, ItemKind::Custom, "", X(4), Y(53), X(36), Y(505), plat::kItemVisible},
    {1052, ItemKind::ListView, "", X(kListLeft), Y(53), X(kListWidth), Y(505), kList},
    // Shield and earth view.
    {1577, ItemKind::Static, "CAT5/6 SHIELD", X(kListLeft), Y(44), X(150), Y(16), plat::kItemLeftText, true},
    {1094, ItemKind::ComboBox, "", X(214), Y(40), X(160), Y(24), kCombo, true},
    {1578, ItemKind::Static, "SH", X(4), Y(70), X(36), Y(14), plat::kItemCentredText, true},
    {1076, ItemKind::Static, "VDC (V)", X(kListLeft), Y(70), X(kColumn), Y(12), plat::kItemCentredText, true},
    {1078, ItemKind::Static, "VAC (V)", X(kListLeft + kColumn), Y(70), X(kColumn), Y(12),
     plat::kItemCentredText, true},
    {1081, ItemKind::Static, "R", X(kListLeft + 2 * kColumn), Y(70), X(kColumn), Y(12),
     plat::kItemCentredText, true},
    {1082, ItemKind::Static, "C (F)", X(kListLeft + 3 * kColumn), Y(70), X(kColumn), Y(12),
     plat::kItemCentredText, true},
    {1585, ItemKind::Custom, "", X(4), Y(86), X(36), Y(145), plat::kItemVisible, true},
    {1579, ItemKind::ListView, "", X(kListLeft), Y(86), X(kListWidth), Y(145), kList, true},
    {1588, ItemKind::Static, "EARTH GROUND", X(kListLeft), Y(250), X(150), Y(16), plat::kItemLeftText, true},
    {1093, ItemKind::ComboBox, "", X(214), Y(246), X(160), Y(24), kCombo, true},
    {1584, ItemKind::Static, "EG", X(4), Y(276), X(36), Y(14), plat::kItemCentredText, true},
    {1583, ItemKind::Custom, "", X(4), Y(292), X(36), Y(145), plat::kItemVisible, true},
    {1580, ItemKind::ListView, "", X(kListLeft), Y(292), X(kListWidth), Y(145), kList, true},
    // The reading, the choices and the currents.
    {1063, ItemKind::Custom, "", X(kRight), Y(52), X(kRightWidth), Y(52), plat::kItemVisible},
    {1008, ItemKind::Static, "Tests", X(kRight), Y(118), X(60), Y(16), plat::kItemLeftText},
    {1009, ItemKind::ComboBox, "", X(kRight + 62), Y(114), X(kRightWidth - 62), Y(24), kCombo},
    {1084, ItemKind::Static, "Range", X(kRight), Y(150), X(60), Y(16), plat::kItemLeftText},
    {1085, ItemKind::ComboBox, "", X(kRight + 62), Y(146), X(kRightWidth - 62), Y(24), kCombo},
    {1087, ItemKind::Static, "Dwell", X(kRight), Y(182), X(60), Y(16), plat::kItemLeftText},
    {1088, ItemKind::ComboBox, "", X(kRight + 62), Y(178), X(kRightWidth - 62), Y(24), kCombo},
    {1581, ItemKind::Button, "SE", X(kRight), Y(212), X(60), Y(30), plat::kItemPushButton},
    {1089, ItemKind::Static, "IDC (A)", X(kRight + 28), Y(254), X(120), Y(12), plat::kItemCentredText},
    {1090, ItemKind::Static, "IAC (A)", X(kRight + 148), Y(254), X(120), Y(12), plat::kItemCentredText},
    {1582, ItemKind::Custom, "", X(kRight + 8), Y(268), X(18), Y(145), plat::kItemVisible},
    {1054, ItemKind::ListView, "", X(kRight + 28), Y(268), X(240), Y(145), kList},
    {1343, ItemKind::Static, "", X(kRight), Y(430), X(kRightWidth), Y(18), plat::kItemCentredText},
    {1344, ItemKind::Static, "", X(kRight), Y(450), X(kRightWidth), Y(18), plat::kItemCentredText},
    // The hardware notice over everything, and its button.
    {1576, ItemKind::Static, "", 0, 0, X(658), Y(560), plat::kItemCentredText, true},
    {141, ItemKind::Button, "OK", X(408), Y(420), X(200), Y(40), plat::kItemPushButton, true},
};

constexpr DialogTemplate kTemplates[] = {
    {ManualTemplates::kManualDmm, 0, 0, X(658), Y(560), plat::WS_CHILD, kDmmItems},
};

} // namespace

void ManualTemplates::registerAll() {
    plat::DialogTemplates::add(kTemplates);
}

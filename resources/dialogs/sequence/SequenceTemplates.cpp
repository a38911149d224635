#include "resources/dialogs/sequence/SequenceTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;
using T = SequenceTemplates;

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
constexpr std::uint32_t kRadio = plat::kItemVisible | plat::WS_TABSTOP | plat::BS_AUTORADIOBUTTON;

constexpr int kListLeft = 42, kListWidth = 332, kRight = 384, kRightWidth = 268;
constexpr int kColumn = kListWidth / 4;

constexpr DialogItem kDmmItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "DMM", X(44), Y(2), X(330), Y(22), plat::kItemCentredText},
    {T::kStatusId, ItemKind::Static, "Sequence", X(44), Y(24), X(440), Y(16), plat::kItemCentredText},
    {T::kStartStopId, ItemKind::Button, "Start", X(500), Y(4), X(150), Y(40), plat::kItemPushButton},
    {T::kDmmVdcHeadingId, ItemKind::Static, "VDC (V)", X(kListLeft), Y(40), X(kColumn), Y(12),
     plat::kItemCentredText},
    {T::kDmmVacHeadingId, ItemKind::Static, "VAC (V)", X(kListLeft + kColumn), Y(40), X(kColumn), Y(12),
     plat::kItemCentredText},
    {T::kDmmResHeadingId, ItemKind::Static, "R", X(kListLeft + 2 * kColumn), Y(40), X(kColumn), Y(12),
     plat::kItemCentredText},
    {T::kDmmCapHeadingId, ItemKind::Static, "C (F)", X(kListLeft + 3 * kColumn), Y(40), X(kColumn), Y(12),
     plat::kItemCentredText},
    {T::kPairsStripId, ItemKind::Custom, "", X(4), Y(53), X(36), Y(505), plat::kItemVisible},
    {T::kDmmPairListId, ItemKind::ListView, "", X(kListLeft), Y(53), X(kListWidth), Y(505), kList},
    {T::kDmmReadingId, ItemKind::Custom, "", X(kRight), Y(48), X(kRightWidth), Y(48), plat::kItemVisible},
    {T::kDmmDwellLabelId, ItemKind::Static, "Dwell", X(kRight), Y(106), X(60), Y(16), plat::kItemLeftText},
    {T::kDmmDwellId, ItemKind::ComboBox, "", X(kRight + 62), Y(102), X(kRightWidth - 62), Y(24), kCombo},
    {T::kDmmTestTypeGroupId, ItemKind::Static, "TEST TYPE -------- PAIRS ", X(kRight), Y(132), X(kRightWidth),
     Y(16), plat::kItemLeftText},
    {T::kDmmBlockId, ItemKind::Button, "Block", X(kRight + 4), Y(150), X(80), Y(22), kRadio},
    {T::kDmmPhoneId, ItemKind::Button, "Phone", X(kRight + 90), Y(150), X(80), Y(22), kRadio},
    {T::kDmmTestNamesId, ItemKind::Static, "VDC\nVAC\nRES\nCAP\nIDC\nIAC", X(kRight + 4), Y(176), X(48),
     Y(96), plat::kItemLeftText},
    {T::kDmmSummaryId, ItemKind::Static, "", X(kRight + 54), Y(176), X(130), Y(96), plat::kItemLeftText},
    {T::kDmmCustomId, ItemKind::Button, "Custom", X(kRight + 190), Y(150), X(74), Y(34), plat::kItemPushButton},
    {T::kDmmAllId, ItemKind::Button, "ALL", X(kRight + 190), Y(192), X(74), Y(34), plat::kItemPushButton},
    {T::kDmmNoneId, ItemKind::Button, "NONE", X(kRight + 190), Y(234), X(74), Y(34), plat::kItemPushButton},
    {T::kDmmIdcHeadingId, ItemKind::Static, "IDC (A)", X(kRight + 28), Y(282), X(120), Y(12),
     plat::kItemCentredText},
    {T::kDmmIacHeadingId, ItemKind::Static, "IAC (A)", X(kRight + 148), Y(282), X(120), Y(12),
     plat::kItemCentredText},
    {T::kDmmWireIndicatorId, ItemKind::Custom, "", X(kRight + 8), Y(296), X(18), Y(145), plat::kItemVisible},
    {T::kDmmWireListId, ItemKind::ListView, "", X(kRight + 28), Y(296), X(240), Y(145), kList},
    {T::kDmmWarningTitleId, ItemKind::Static, " ", X(kRight), Y(452), X(kRightWidth), Y(18),
     plat::kItemCentredText},
    {T::kDmmWarningTextId, ItemKind::Static, " ", X(kRight), Y(472), X(kRightWidth), Y(60),
     plat::kItemCentredText},
};

constexpr DialogTemplate kTemplates[] = {
    {T::kSeqDmm, 0, 0, X(658), Y(560), plat::WS_CHILD, kDmmItems},
};

} // namespace

void SequenceTemplates::registerAll() {
    plat::DialogTemplates::add(kTemplates);
}

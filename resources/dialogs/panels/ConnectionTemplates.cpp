/*
 * Lays out the three side panels for cable connections as constant item tables and registers them
 * together. Repeated cells are built by macros that work out each cell's id and place from a pin,
 * position, wire or row number, so one number sets both. Ids only need to be unique within one
 * template: kPrimaryPinId, kPositionId and kAvailableId all start at 1201 in different panels. The
 * Define button appears in both Connection and Wire Order with the same id and place.
 */
#include "resources/dialogs/panels/ConnectionTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace connection_layout {

// Drawn in pixels of the 140 x 492 side pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;
using T = ConnectionTemplates;

// Pin and wire cells are custom controls that are only made visible; they take no tab stop.
constexpr std::uint32_t kCell = plat::kItemVisible;
constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;
// Owner-drawn buttons leave their painting to the owning window.
constexpr std::uint32_t kDrawn = plat::kItemVisible | plat::WS_TABSTOP | plat::BS_OWNERDRAW;
// Mod8 opens a radio group with a tab stop, and Banana joins it through kRadio.
constexpr std::uint32_t kRadioFirst = plat::kItemVisible | plat::WS_TABSTOP | plat::WS_GROUP | plat::BS_AUTORADIOBUTTON;
constexpr std::uint32_t kRadio = plat::kItemVisible | plat::BS_AUTORADIOBUTTON;

// Every panel's title shares BaseTemplates::kTitleId and one centred strip across the top.
#define TITLE(text) {BaseTemplates::kTitleId, ItemKind::Static, text, X(2), Y(4), X(136), Y(19), plat::kItemCentredText}
#define CELL(id, text, x, y, cx, cy) {id, ItemKind::Custom, text, X(x), Y(y), X(cx), Y(cy), kCell}
// Row k runs from 1 to 8, with rows 24 pixels apart starting at y 26. For k = 8, y is 26 + 7 * 24
// = 194, and the cell ends at 216, just above the Red cell at 222. The ids come out as 1201 to
// 1208 and 1211 to 1218.
#define PIN_ROW(k)                                                                                            \
    CELL(T::kPrimaryPinId + (k) - 1, "", 14, 26 + ((k) - 1) * 24, 48, 22),                                   \
    CELL(T::kSecondaryPinId + (k) - 1, "", 78, 26 + ((k) - 1) * 24, 48, 22)

constexpr DialogItem kConnectionItems[] = {
    TITLE("Connection"),
    PIN_ROW(1), PIN_ROW(2), PIN_ROW(3), PIN_ROW(4), PIN_ROW(5), PIN_ROW(6), PIN_ROW(7), PIN_ROW(8),
    CELL(T::kRedId, "Red", 4, 222, 66, 22),
    CELL(T::kBlackPrimaryId, "Black", 4, 246, 66, 22),
    CELL(T::kBlackSecondaryId, "Black", 72, 222, 66, 22),
    CELL(T::kGreenId, "Green", 72, 246, 66, 22),
    CELL(T::kOpenPrimaryId, "", 6, 272, 38, 20),
    {T::kOpenLabelId, ItemKind::Static, "Open", X(44), Y(272), X(52), Y(20), plat::kItemCentredText},
    CELL(T::kOpenSecondaryId, "", 96, 272, 38, 20),
    CELL(T::kShieldId, "", 86, 298, 31, 21),
    {T::kMod8Id, ItemKind::Button, "Mod8", X(8), Y(330), X(124), Y(20), kRadioFirst},
    {T::kBananaId, ItemKind::Button, "Banana", X(8), Y(354), X(124), Y(20), kRadio},
    {T::kDefineId, ItemKind::Button, "Define", X(8), Y(420), X(124), Y(36), kDrawn},
};
#undef PIN_ROW

// Position p runs from 0 to 7, starting at y 28 with rows 26 apart. For p = 7, y is 28 + 182 = 210
// and the cell ends at 232, above Up and Down at 244.
#define POSITION(p) CELL(T::kPositionId + (p), "", 46, 28 + (p) * 26, 48, 22)
constexpr DialogItem kWireOrderItems[] = {
    TITLE("Wire Order"),
    POSITION(0), POSITION(1), POSITION(2), POSITION(3), POSITION(4), POSITION(5), POSITION(6), POSITION(7),
    {T::kUpId, ItemKind::Button, "Up", X(8), Y(244), X(60), Y(32), kDrawn},
    {T::kDownId, ItemKind::Button, "Down", X(72), Y(244), X(60), Y(32), kDrawn},
    {T::kDefaultId, ItemKind::Button, "Default", X(8), Y(282), X(124), Y(32), kDrawn},
    {T::kOrderComboId, ItemKind::ComboBox, "", X(8), Y(324), X(124), Y(24), kCombo},
    {T::kDefineId, ItemKind::Button, "Define", X(8), Y(420), X(124), Y(36), kDrawn},
};
#undef POSITION

// The eight available wires form 4 columns 33 pixels apart and 2 rows 24 apart. For w = 5, the
// column is 4 % 4 = 0 and the row is 4 / 4 = 1, giving x 6 and y 82. For w = 8, x is 6 + 3 * 33 =
// 105 and the cell's right edge is 135.
#define AVAILABLE(w) CELL(T::kAvailableId + (w) - 1, "", 6 + (((w) - 1) % 4) * 33, 58 + (((w) - 1) / 4) * 24, 30, 22)
// Wire w sits 22 pixels below wire w - 1, starting at 126. Wire 8 lands at 280 and ends at 300,
// before Add and Del at 306.
#define WIRE_ROW(w)                                                                                           \
    CELL(T::kFirstWireId + (w) - 1, "", 14, 126 + ((w) - 1) * 22, 48, 20),                                   \
    CELL(T::kSecondWireId + (w) - 1, "", 78, 126 + ((w) - 1) * 22, 48, 20)
// Balanced row r runs from 0 to 3, so the rows cover 362 to 448, ending above Connections at 454.
#define BALANCED_ROW(r)                                                                                       \
    CELL(T::kRowFirstId + (r), "", 14, 362 + (r) * 22, 48, 20),                                              \
    CELL(T::kRowSecondId + (r), "", 78, 362 + (r) * 22, 48, 20)
constexpr DialogItem kDefineItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Define Connection", X(2), Y(1), X(136), Y(39), plat::kItemCentredText},
    {T::kAvailableCaptionId, ItemKind::Static, "Available", X(4), Y(40), X(132), Y(16), plat::kItemCentredText},
    AVAILABLE(1), AVAILABLE(2), AVAILABLE(3), AVAILABLE(4), AVAILABLE(5), AVAILABLE(6), AVAILABLE(7), AVAILABLE(8),
    {T::kPairsCaptionId, ItemKind::Static, "Balanced Pairs", X(4), Y(108), X(132), Y(16), plat::kItemCentredText},
    WIRE_ROW(1), WIRE_ROW(2), WIRE_ROW(3), WIRE_ROW(4), WIRE_ROW(5), WIRE_ROW(6), WIRE_ROW(7), WIRE_ROW(8),
    {T::kAddId, ItemKind::Button, "Add", X(8), Y(306), X(60), Y(30), kDrawn},
    {T::kDelId, ItemKind::Button, "Del", X(72), Y(306), X(60), Y(30), kDrawn},
    BALANCED_ROW(0), BALANCED_ROW(1), BALANCED_ROW(2), BALANCED_ROW(3),
    {T::kConnectionsId, ItemKind::Button, "Connections", X(8), Y(454), X(124), Y(36), kDrawn},
};
#undef AVAILABLE
#undef WIRE_ROW
#undef BALANCED_ROW
#undef CELL
#undef TITLE

// All three panels share the 140 x 492 side-pane size and are child windows.
const DialogTemplate kTemplates[] = {
    {T::kConnection, 0, 0, X(140), Y(492), plat::WS_CHILD, kConnectionItems},
    {T::kWireOrder, 0, 0, X(140), Y(492), plat::WS_CHILD, kWireOrderItems},
    {T::kDefineConnection, 0, 0, X(140), Y(492), plat::WS_CHILD, kDefineItems},
};

} // namespace connection_layout

// The three templates are handed to the registry in one call.
void ConnectionTemplates::registerAll() {
    plat::DialogTemplates::add(connection_layout::kTemplates);
}

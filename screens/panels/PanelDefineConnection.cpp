/*
 * Shows which of the eight wires are present, a pair being built and the saved balanced pairs, and
 * turns cell clicks into changes of them. The constructor ties the wire map, the balanced pairs,
 * the shared PairEditSelection values and the test flag to event ids, and update redraws only the
 * columns each one affects. Clicks only change the selection or post a new wire mask to the main
 * window. The panel then redraws from the notifications that follow.
 */
#include "screens/panels/PanelDefineConnection.h"

#include "resources/dialogs/panels/ConnectionTemplates.h"
#include "screens/panels/PairEditSelection.h"
#include "screens/panels/PanelModel.h"
#include "ui/ShellSettings.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"

#include "platform/gui/GuiMessages.h"

using C = ConnectionTemplates;
using Look = PinCellCtrl::Look;
using Variant = PinCellCtrl::Variant;

using panel_model::device;

namespace {

// The selection's three values get their own ids past DefineConnectionFirst, so update can tell
// them from the device events.
constexpr std::int32_t kWireAEvent = EventId::DefineConnectionFirst;
constexpr std::int32_t kWireBEvent = EventId::DefineConnectionFirst + 1;
constexpr std::int32_t kRowEvent = EventId::DefineConnectionFirst + 2;

PairEditSelection& choice() {
    return PairEditSelection::instance();
}

// Half-open range: with first 100 and count 8, ids 100 to 107 pass and 108 does not.
bool inRange(int id, int first, int count) {
    return id >= first && id < first + count;
}

} // namespace

// Row cells start at wire 0 because showRows gives them the wires of their pair.
PanelDefineConnection::PanelDefineConnection(plat::Window* parent) : ObservingPanel(C::kDefineConnection, parent) {
    ConnectionTemplates::registerAll();
    watch(device().wireMap, EventId::WireMap);
    watch(device().balancedPairs, EventId::BalancedPairs);
    watch(choice().wireA, kWireAEvent);
    watch(choice().wireB, kWireBEvent);
    watch(choice().row, kRowEvent);
    watch(ShellSettings::instance().testRunning, EventId::TestRunning);
    for (int w = 1; w <= 8; ++w) {
        const auto wire = static_cast<std::uint8_t>(w);
        availableCell(w).init(Variant::Pin, wire, false);
        firstCell(w).init(Variant::Pin, wire, true);
        secondCell(w).init(Variant::Pin, wire, false);
    }
    for (int r = 0; r < kRows; ++r) {
        rowFirstCell(r).init(Variant::Pin, 0, true);
        rowSecondCell(r).init(Variant::Pin, 0, false);
    }
}

PanelDefineConnection::~PanelDefineConnection() {
    detachHooks();
}

bool PanelDefineConnection::onInitDialog() {
    Panel::onInitDialog();
    for (int w = 1; w <= 8; ++w) {
        // Wire w sits at its column's base id plus w - 1, the mapping onCellClicked reverses to
        // get the wire back.
        attachControl(availableCell(w), C::kAvailableId + w - 1);
        attachControl(firstCell(w), C::kFirstWireId + w - 1);
        attachControl(secondCell(w), C::kSecondWireId + w - 1);
    }
    for (int r = 0; r < kRows; ++r) {
        attachControl(rowFirstCell(r), C::kRowFirstId + r);
        attachControl(rowSecondCell(r), C::kRowSecondId + r);
    }
    attachOwnerDrawButton(connections_, C::kConnectionsId);
    attachOwnerDrawButton(add_, C::kAddId);
    attachOwnerDrawButton(del_, C::kDelId);
    return true;
}

void PanelDefineConnection::reset() {
    Panel::reset();
    choice().clear();
    // The replayed events redraw every column from the models. TestRunning is left out since it
    // only clears the selection.
    for (std::int32_t e : {EventId::WireMap, EventId::BalancedPairs, kWireAEvent, kWireBEvent, kRowEvent})
        update(e);
}

void PanelDefineConnection::update(std::int32_t eventId) {
    if (!exists()) return;
    switch (eventId) {
    case EventId::BalancedPairs:
        // A new pair list can change which wires are paired and which pair a row holds, so the old
        // choice is dropped.
        choice().clear();
        showRows();
        showWireColumns();
        break;
    case kWireAEvent:
    case kWireBEvent:
        add_.setEnabled(choice().wireA.get() != 0 && choice().wireB.get() != 0);
        showWireColumns();
        break;
    case kRowEvent:
        del_.setEnabled(choice().row.get() != 0);
        showRows();
        break;
    case EventId::TestRunning:
        if (ShellSettings::instance().testRunning.get() != 0) choice().clear();
        break;
    case EventId::WireMap:
        showAvailable();
        showWireColumns();
        showRows();
        break;
    default:
        break;
    }
}

void PanelDefineConnection::showAvailable() {
    for (int w = 1; w <= 8; ++w)
        availableCell(w).setLook(device().wireMap.isWireAvailable(w) ? Look::Normal : Look::Grey);
}

// A wire can be chosen when it is there, in no balanced pair and not the other column's choice.
void PanelDefineConnection::showWireColumns() {
    const int a = choice().wireA.get(), b = choice().wireB.get();
    for (int w = 1; w <= 8; ++w) {
        const bool there = device().wireMap.isWireAvailable(w) != 0;
        const bool paired = device().balancedPairs.containsWire(w) != 0;
        // The order of tests decides the look: an absent wire is grey even if chosen, then the
        // choice shows selected, then a paired wire or the other column's choice is grey. With
        // wireA 3 and wire 3 present, firstCell(3) is Selected and secondCell(3) Grey.
        auto look = [&](int chosen, int other) {
            if (!there) return Look::Grey;
            if (chosen == w) return Look::Selected;
            if (paired || other == w) return Look::Grey;
            return Look::Normal;
        };
        firstCell(w).setLook(look(a, b));
        secondCell(w).setLook(look(b, a));
    }
}

void PanelDefineConnection::showRows() {
    int count = 0;
    // Rows from count on are hidden with wire 0. The chosen row counts from 1 and 0 means none, so
    // row 2 highlights r = 1.
    std::uint8_t wa[kRows] = {}, wb[kRows] = {};
    device().balancedPairs.getAll(&count, wa, wb, nullptr);
    const int chosen = choice().row.get();
    for (int r = 0; r < kRows; ++r) {
        const bool used = r < count;
        for (PinCellCtrl* cell : {&rowFirstCell(r), &rowSecondCell(r)}) {
            cell->setWire(used ? (cell == &rowFirstCell(r) ? wa[r] : wb[r]) : 0);
            cell->setLook(chosen == r + 1 ? Look::Selected : Look::Normal);
            cell->show(used);
        }
    }
}

plat::LResult PanelDefineConnection::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == PinCellCtrl::kClickMessage) {
        onCellClicked(static_cast<int>(w));
        return 0;
    }
    return Panel::windowProc(message, w, l);
}

void PanelDefineConnection::onCellClicked(int id) {
    // Clicks are dropped while a window holds the mouse capture or a test runs.
    if (plat::Window::capture() || ShellSettings::instance().testRunning.get() != 0) return;
    PairEditSelection& c = choice();
    if (inRange(id, C::kAvailableId, 8)) {
        const int wire = id - C::kAvailableId + 1;
        c.clear();
        // The clicked wire's bit is flipped in the current mask: wire 3 flips bit 2 (value 4). The
        // wire map is not changed here; the cells redraw only when a WireMap notification comes.
        const auto mask =
            static_cast<std::uint8_t>(device().wireMap.availableWireMask() ^ (1u << (wire - 1)));
        plat::postMessage(plat::mainWindow(), plat::WM_APP_WIRE_MASK, 0, mask);
    } else if (inRange(id, C::kFirstWireId, 8) || inRange(id, C::kSecondWireId, 8)) {
        const bool first = inRange(id, C::kFirstWireId, 8);
        const int wire = id - (first ? C::kFirstWireId : C::kSecondWireId) + 1;
        // A wire click drops the row choice even when the checks below refuse the wire; those
        // checks repeat the ones showWireColumns draws.
        c.row.set(0, 1);
        const int other = (first ? c.wireB : c.wireA).get();
        if (device().wireMap.isWireAvailable(wire) && !device().balancedPairs.containsWire(wire) &&
            wire != other)
            (first ? c.wireA : c.wireB).set(static_cast<std::uint8_t>(wire), 1);
    } else if (inRange(id, C::kRowFirstId, kRows) || inRange(id, C::kRowSecondId, kRows)) {
        // Either row column gives the row counted from 1: any cell of the third row gives 3.
        const int row = id - (inRange(id, C::kRowFirstId, kRows) ? C::kRowFirstId : C::kRowSecondId) + 1;
        c.wireA.set(0, 1);
        c.wireB.set(0, 1);
        c.row.set(static_cast<std::uint8_t>(row), 1);
    }
}

void PanelDefineConnection::onCommand(int id, int code) {
    if (code != plat::BN_CLICKED) return Panel::onCommand(id, code);
    switch (id) {
    case C::kAddId:
        return onAdd();
    case C::kDelId:
        return onDel();
    case C::kConnectionsId:
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, C::kConnection);
        return;
    default:
        return Panel::onCommand(id, code);
    }
}

// Each change of the balanced pairs goes to their file at once.
void PanelDefineConnection::onAdd() {
    BalancedPairs& pairs = device().balancedPairs;
    // The wires go to add without a check here. The file is written only when add reports a
    // change.
    if (pairs.add(choice().wireA.get(), choice().wireB.get(), 0, 1)) pairs.save();
}

void PanelDefineConnection::onDel() {
    const int row = choice().row.get();
    if (row < 1 || row > kRows) return;
    int count = 0;
    std::uint8_t wa[kRows] = {}, wb[kRows] = {};
    BalancedPairs& pairs = device().balancedPairs;
    pairs.getAll(&count, wa, wb, nullptr);
    // A stale row past the stored pairs removes nothing. Otherwise the pair is removed by its
    // wires, read afresh: row 2 takes wa[1] and wb[1].
    if (row > count) return;
    if (pairs.remove(wa[row - 1], wb[row - 1], 1)) pairs.save();
}

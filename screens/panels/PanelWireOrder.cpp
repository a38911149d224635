/*
 * Runs the Wire Order panel over the device's wire map and the test-running setting. Both are
 * watched, so their events come back through update: a wire-map event redraws the positions and
 * the combo box, and a test-running event only changes which controls are enabled. Clicks on a
 * position arrive as PinCellCtrl's click message in windowProc and set the selection. Up and Down
 * swap the selected position with its neighbour, and the combo box and Default replace the whole
 * order in the map.
 */
#include "screens/panels/PanelWireOrder.h"

#include "resources/dialogs/panels/ConnectionTemplates.h"
#include "screens/panels/ConnectionRules.h"
#include "ui/ShellSettings.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"

#include "platform/gui/GuiMessages.h"

using C = ConnectionTemplates;
using Look = PinCellCtrl::Look;

namespace {

// The order Default restores; Default is enabled only while the map's order differs from it.
constexpr std::uint32_t kNaturalOrder = 0x76543210u;

WireMap& wireMap() {
    return Device::instance().wireMap;
}

bool testRunning() {
    return ShellSettings::instance().testRunning.get() != 0;
}

} // namespace

PanelWireOrder::PanelWireOrder(plat::Window* parent) : ObservingPanel(C::kWireOrder, parent) {
    ConnectionTemplates::registerAll();
    // These two watches are what route map and test-state changes to update.
    watch(ShellSettings::instance().testRunning, EventId::TestRunning);
    watch(wireMap(), EventId::WireMap);
}

PanelWireOrder::~PanelWireOrder() {
    detachHooks();
}

bool PanelWireOrder::onInitDialog() {
    Panel::onInitDialog();
    // Position p has control id kPositionId + p; windowProc subtracts the same base to find p
    // again.
    for (int p = 0; p < 8; ++p)
        attachControl(position(p), C::kPositionId + p);
    attachOwnerDrawButton(default_, C::kDefaultId);
    attachOwnerDrawButton(up_, C::kUpId);
    attachOwnerDrawButton(down_, C::kDownId);
    attachOwnerDrawButton(define_, C::kDefineId);
    attachControl(combo_, C::kOrderComboId);
    combo_.resetContent();
    for (const ConnectionRules::StandardOrder& o : ConnectionRules::kStandardOrders)
        combo_.setItemData(combo_.addString(o.text), static_cast<std::intptr_t>(o.order));
    return true;
}

void PanelWireOrder::reset() {
    Panel::reset();
    // Clears the selection and every cell's look, then redraws through the same paths the watched
    // events use.
    selected_ = -1;
    for (PinCellCtrl& c : cells_)
        c.setLook(Look::Normal);
    update(EventId::WireMap);
    update(EventId::TestRunning);
}

void PanelWireOrder::update(std::int32_t eventId) {
    if (!exists()) return;
    if (eventId == EventId::TestRunning) return showEnabling();
    if (eventId != EventId::WireMap) return;
    showWires();
    const bool running = testRunning();
    // Default needs an order that differs from the natural one and no running test.
    default_.setEnabled(wireMap().getOrder() != kNaturalOrder && !running);
    combo_.setCurSel(ConnectionRules::standardOrderIndex(wireMap().getOrder()));
    combo_.setEnabled(!running);
}

// Each position shows the wire counted there.
void PanelWireOrder::showWires() {
    for (int p = 0; p < 8; ++p)
        position(p).setWire(static_cast<std::uint8_t>(wireMap().wireCodeAt(p) + 1));
}

void PanelWireOrder::showEnabling() {
    const bool running = testRunning();
    for (PinCellCtrl& c : cells_)
        c.setEnabled(!running);
    combo_.setEnabled(!running);
    // Up needs a selection above position 0 and Down a selection below position 7; with no
    // selection (-1), both stay disabled.
    up_.setEnabled(!running && selected_ > 0);
    down_.setEnabled(!running && selected_ >= 0 && selected_ < 7);
    default_.setEnabled(!running && wireMap().getOrder() != kNaturalOrder);
}

void PanelWireOrder::select(int p) {
    // Reselecting the current position does nothing; -1 only deselects.
    if (p == selected_) return;
    if (selected_ >= 0) position(selected_).setLook(Look::Normal);
    selected_ = p;
    if (p >= 0) position(p).setLook(Look::Selected);
}

plat::LResult PanelWireOrder::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == PinCellCtrl::kClickMessage) {
        const int p = static_cast<int>(w) - C::kPositionId;
        // Ids outside the eight positions and clicks on the selected one are ignored, but the
        // message is still consumed and never reaches the base.
        if (p >= 0 && p < 8 && p != selected_) {
            select(p);
            showEnabling();
        }
        return 0;
    }
    return Panel::windowProc(message, w, l);
}

// The selected position changes place with its neighbour and stays selected.
void PanelWireOrder::move(int step) {
    const int from = selected_, to = selected_ + step;
    // Moves that would leave 0..7 are dropped: with position 0 selected, Up gives to = -1 and
    // nothing happens.
    if (from < 0 || to < 0 || to > 7) return;
    // Selects first so the highlight moves with the wire to its new place.
    select(to);
    // The swap always takes the lower index first, whichever way the move goes.
    wireMap().swapPositions(std::min(from, to), std::max(from, to), 1);
    showEnabling();
}

void PanelWireOrder::onCommand(int id, int code) {
    if (id == C::kOrderComboId && code == plat::CBN_SELCHANGE) {
        // A change that leaves no item selected is ignored.
        if (combo_.getCurSel() < 0) return;
        // The selection is cleared because a whole new order replaces every position.
        select(-1);
        wireMap().setOrder(static_cast<std::uint32_t>(combo_.getItemData(combo_.getCurSel())), 1);
        showEnabling();
        return;
    }
    if (code != plat::BN_CLICKED) return Panel::onCommand(id, code);
    switch (id) {
    case C::kUpId:
        return move(-1);
    case C::kDownId:
        return move(1);
    case C::kDefaultId:
        select(-1);
        wireMap().resetOrder(1);
        return showEnabling();
    case C::kDefineId:
        // Posted rather than sent, so the Define Connection panel is shown after this handler
        // returns.
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, C::kDefineConnection);
        return;
    default:
        return Panel::onCommand(id, code);
    }
}

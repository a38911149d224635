/*
 * Shows the wire-pair connection panel: eight primary and eight secondary pin cells, red, black,
 * green, open and shield cells, the Mod8 and banana radios, and a button to the Define Connection
 * panel. update() redraws from the wire-pair and wire-map models: the radios on every event, the
 * selected cells on pair changes and the pins' grey state on map changes. A clicked cell, the
 * banana radio or the Mod8 search chooses a new pair, which is posted to the main window as one
 * packed value rather than written to the model here. ConnectionRules decides which pairs the pair
 * mode allows and which radios show.
 */
#include "screens/panels/PanelConnection.h"

#include "resources/dialogs/panels/ConnectionTemplates.h"
#include "screens/panels/PanelModel.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessageOK.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "core/wires/WireMap.h"

#include "platform/gui/GuiMessages.h"

using C = ConnectionTemplates;
using ConnectionRules::Pair;
using Look = PinCellCtrl::Look;
using Variant = PinCellCtrl::Variant;

using panel_model::device;

namespace {

// Wire numbers of the non-pin cells; pins use 1 to 8, and wire 0 maps to the open cells.
constexpr std::uint8_t kRed = 9, kBlack = 10, kGreen = 11, kShield = 12;

Pair currentPair() {
    Pair p;
    device().wirePairs.getPair(p.primary, p.secondary);
    return p;
}

std::uint8_t pairMode() {
    std::uint8_t mode = 0, count = 0;
    // The count is read but unused; only the mode goes to the rules.
    device().wirePairs.getPairMode(mode, count);
    return mode;
}

bool plusHW() {
    return device().wirePairs.getPlusHW() != 0;
}

} // namespace

// The fixed cells are built here and the sixteen pin cells are initialised in the body through
// pin(k, primary).
PanelConnection::PanelConnection(plat::Window* parent)
    : ObservingPanel(C::kConnection, parent), red_(Variant::Post, kRed, true, PinCellCtrl::kRedPost),
      blackPrimary_(Variant::Post, kBlack, true, PinCellCtrl::kBlackPost),
      blackSecondary_(Variant::Post, kBlack, false, PinCellCtrl::kBlackPost),
      green_(Variant::Post, kGreen, false, PinCellCtrl::kGreenPost), openPrimary_(Variant::Open, 0, true),
      openSecondary_(Variant::Open, 0, false), shield_(Variant::Shield, kShield, false) {
    ConnectionTemplates::registerAll();
    watch(device().wirePairs, EventId::WirePairSelection);
    watch(device().wireMap, EventId::WireMap);
    for (int k = 1; k <= 8; ++k) {
        pin(k, true).init(Variant::Pin, static_cast<std::uint8_t>(k), true);
        pin(k, false).init(Variant::Pin, static_cast<std::uint8_t>(k), false);
    }
}

PanelConnection::~PanelConnection() {
    detachHooks();
}

bool PanelConnection::onInitDialog() {
    Panel::onInitDialog();
    for (int k = 1; k <= 8; ++k) {
        // Pin k takes the id k - 1 past its column's first id, so each column's control ids must
        // be consecutive.
        attachControl(pin(k, true), C::kPrimaryPinId + k - 1);
        attachControl(pin(k, false), C::kSecondaryPinId + k - 1);
    }
    attachControl(red_, C::kRedId);
    attachControl(blackPrimary_, C::kBlackPrimaryId);
    attachControl(blackSecondary_, C::kBlackSecondaryId);
    attachControl(green_, C::kGreenId);
    attachControl(openPrimary_, C::kOpenPrimaryId);
    attachControl(openSecondary_, C::kOpenSecondaryId);
    attachControl(shield_, C::kShieldId);
    attachOwnerDrawButton(define_, C::kDefineId);
    attachControl(mod8_, C::kMod8Id);
    attachControl(banana_, C::kBananaId);
    setControlFont(C::kOpenLabelId, AppFonts::tahoma10Bold(), false);
    return true;
}

void PanelConnection::reset() {
    Panel::reset();
    update(EventId::WirePairSelection);
    update(EventId::WireMap);
}

void PanelConnection::update(std::int32_t eventId) {
    if (!exists()) return;
    const ConnectionRules::Radios r = ConnectionRules::radiosFor(currentPair());
    showRadios(r);
    // bananaMode_ is kept so a failed Mod8 search can put the banana radio back.
    bananaMode_ = r.bananaMode;
    if (eventId == EventId::WirePairSelection) showSelection();
    if (eventId == EventId::WireMap) showWires();
}

void PanelConnection::showRadios(const ConnectionRules::Radios& r) {
    mod8_.setCheck(r.mod8);
    banana_.setCheck(r.banana);
}

PinCellCtrl* PanelConnection::primaryCellFor(std::uint8_t wire) {
    // Returns null for a wire with no primary cell, such as green or shield; nothing is then drawn
    // selected on that side.
    if (wire >= 1 && wire <= 8) return &pin(wire, true);
    if (wire == kRed) return &red_;
    if (wire == kBlack) return &blackPrimary_;
    if (wire == 0) return &openPrimary_;
    return nullptr;
}

PinCellCtrl* PanelConnection::secondaryCellFor(std::uint8_t wire, bool withShield) {
    if (wire >= 1 && wire <= 8) return &pin(wire, false);
    if (wire == kBlack) return &blackSecondary_;
    if (wire == kGreen) return &green_;
    if (wire == 0) return &openSecondary_;
    // The shield cell serves as the secondary only when getPlusHW() is nonzero.
    if (wire == kShield && withShield) return &shield_;
    return nullptr;
}

// The cells of the connected pair are drawn selected; the ones before lose it. A pin goes back to grey
// when its wire is not available; the shield cell has its own three looks.
void PanelConnection::showSelection() {
    const Pair p = currentPair();
    const bool hw = plusHW();
    PinCellCtrl* primary = primaryCellFor(p.primary);
    PinCellCtrl* secondary = secondaryCellFor(p.secondary, hw);
    // A cell still in the new pair keeps its look; others go grey if they are unavailable pins,
    // else normal.
    auto unselect = [&](PinCellCtrl* cell) {
        if (!cell || cell == primary || cell == secondary) return;
        const bool grey = cell->variant() == Variant::Pin && !device().wireMap.isWireAvailable(cell->wire());
        cell->setLook(grey ? Look::Grey : Look::Normal);
    };
    unselect(selectedPrimary_);
    unselect(selectedSecondary_);
    selectedPrimary_ = primary;
    selectedSecondary_ = secondary;
    for (PinCellCtrl* cell : {primary, secondary})
        if (cell && cell != &shield_) cell->setLook(Look::Selected);
    static constexpr Look kShieldLooks[] = {Look::Normal, Look::Grey, Look::Selected};
    // shieldLook's result indexes the table: 0 normal, 1 grey, 2 selected.
    shield_.setLook(kShieldLooks[ConnectionRules::shieldLook(p, pairMode(), hw)]);
}

void PanelConnection::showWires() {
    for (bool primary : {true, false})
        for (int k = 1; k <= 8; ++k) {
            PinCellCtrl& cell = pin(k, primary);
            // Selected pins keep the selected look whatever the map says.
            if (cell.isSelected()) continue;
            cell.setLook(device().wireMap.isWireAvailable(k) ? Look::Normal : Look::Grey);
            cell.invalidate(false);
        }
}

plat::LResult PanelConnection::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == PinCellCtrl::kClickMessage) {
        // The clicked cell's address arrives in the LParam; a null one is ignored, and the message
        // is always answered 0.
        if (l) onCellClicked(*reinterpret_cast<PinCellCtrl*>(l));
        return 0;
    }
    return Panel::windowProc(message, w, l);
}

void PanelConnection::onCellClicked(PinCellCtrl& cell) {
    const auto result =
        ConnectionRules::click(currentPair(), pairMode(), plusHW(), cell.wire(), cell.isPrimary());
    // An empty result leaves the radios and the pair as they are.
    if (!result) return;
    showRadios(result->radios);
    bananaMode_ = result->radios.bananaMode;
    postPair(result->pair);
}

void PanelConnection::onCommand(int id, int code) {
    if (code != plat::BN_CLICKED) return Panel::onCommand(id, code);
    switch (id) {
    case C::kDefineId:
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, C::kDefineConnection);
        return;
    case C::kBananaId:
        return onBanana();
    case C::kMod8Id:
        return onMod8();
    default:
        return Panel::onCommand(id, code);
    }
}

void PanelConnection::postPair(Pair pair) {
    // Packs primary into the high byte and secondary into the low: primary 9 with secondary 10
    // posts 9 << 8 | 10 = 2314.
    plat::postMessage(plat::mainWindow(), plat::WM_APP_PAIR, 0, pair.primary << 8 | pair.secondary);
}

// Red against Black, when the pair mode lets the posts be connected; else the radios show the pair.
void PanelConnection::onBanana() {
    if (!ConnectionRules::pairAllowed(ConnectionRules::kBananaPair, pairMode(), plusHW())) {
        showRadios(ConnectionRules::radiosFor(currentPair()));
        return;
    }
    bananaMode_ = true;
    postPair(ConnectionRules::kBananaPair);
}

// The first wire of the search order for which a pair is found, and which the pair mode allows.
void PanelConnection::onMod8() {
    Device& d = device();
    for (std::uint8_t wire : ConnectionRules::kMod8Search) {
        Pair p;
        // Wires for which the wire and balanced-pair maps give no pair are skipped.
        if (!findPairForWire(d.wireMap, d.balancedPairs, wire, &p.primary, &p.secondary)) continue;
        if (!ConnectionRules::pairAllowed(p, pairMode(), plusHW())) continue;
        postPair(p);
        return;
    }
    // No wire qualified: the error is shown, Mod8 is unchecked and banana rechecked if the last
    // drawn pair used it.
    tell(kMod8Error);
    mod8_.setCheck(false);
    if (bananaMode_) banana_.setCheck(true);
}

void PanelConnection::tell(const char* text) {
    // Without a main window to run the box, the message is dropped.
    if (!plat::mainWindow()) return;
    DlgMessageOK box(text, this);
    plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                      reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box)));
}

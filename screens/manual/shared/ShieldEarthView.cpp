/*
 * Switches a screen between its pairs view and the shield and earth view, keeping the wire
 * choices, the pair mode, the pair and the settings in step. setUp fills the choices once. toggle
 * and showPairs/showShieldEarth set shown_, then showControls shows or hides the screen's controls
 * from shown_ and the notice. onWireChoice handles the operator's picks in the lists.
 */
#include "screens/manual/shared/ShieldEarthView.h"

#include "core/startup/Device.h"
#include "platform/gui/ComboBox.h"
#include "ui/AppFonts.h"
#include "ui/BoardRequestQueue.h"
#include "ui/ShellSettings.h"
#include "ui/TestScreenBase.h"

namespace {
// The order matches the choice indices; "None" is index 2, kNone.
constexpr const char* kWireChoices[] = {"All Available Wires", "Selected Wire", "None"};
} // namespace

ShieldEarthView::ShieldEarthView(TestScreenBase& screen, BoardRequestQueue& requests,
                                 plat::ComboBox& shieldChoice, plat::ComboBox& earthChoice,
                                 const Controls& controls)
    : screen_(screen), requests_(requests), shieldChoice_(shieldChoice), earthChoice_(earthChoice),
      controls_(controls) {}

void ShieldEarthView::setUp() {
    // The button is attached first so it can be moved and hidden below.
    screen_.attachOwnerDrawButton(noticeOk_, controls_.noticeOk);
    const plat::Rect client = screen_.clientRect();
    if (plat::Control* notice = screen_.item(controls_.notice)) {
        notice->moveWindow(client);
        notice->setWindowText(kNoticeText);
        notice->setFont(&AppFonts::tahoma18Bold());
        notice->show(false);
    }
    noticeOk_.moveWindow(plat::Rect::fromXywh(client.right - 250, client.bottom - 100, 200, 40));
    noticeOk_.show(false);
    // Clearing the lists first keeps a repeated setUp from adding the items twice.
    for (plat::ComboBox* c : {&shieldChoice_, &earthChoice_}) {
        c->resetContent();
        for (const char* text : kWireChoices)
            c->addString(text);
    }
    shieldChoice_.setCurSel(0);
    earthChoice_.setCurSel(kNone);
}

void ShieldEarthView::showControls() {
    // While the notice is up, it hides the shield and earth controls and the lead strips.
    const bool notice = noticeShown();
    for (int id : controls_.pairsView)
        if (plat::Control* c = screen_.item(id)) c->show(!shown_);
    for (int id : controls_.shieldEarth)
        if (plat::Control* c = screen_.item(id)) c->show(shown_ && !notice);
    if (screen_.pairsStrip().exists()) screen_.pairsStrip().show(!shown_);
    if (controls_.pairsExtra && controls_.pairsExtra->exists()) controls_.pairsExtra->show(!shown_);
    if (screen_.lead12Strip().exists()) screen_.lead12Strip().show(shown_ && !notice);
    if (screen_.lead11Strip().exists()) screen_.lead11Strip().show(shown_ && !notice);
}

void ShieldEarthView::showPairs() {
    // Pair mode 0 is set before the view switches back.
    Device::instance().wirePairs.setPairMode(0, 1);
    shown_ = false;
    showControls();
}

void ShieldEarthView::showShieldEarth(std::uint8_t neitherMode) {
    ShellSettings& s = ShellSettings::instance();
    const int shield = shieldChoice_.getCurSel();
    const int earth = earthChoice_.getCurSel();
    s.shieldWireChoice.set(static_cast<std::uint8_t>(shield), 1);
    s.earthWireChoice.set(static_cast<std::uint8_t>(earth), 1);
    std::uint8_t mode = neitherMode;
    // A shield choice wins: any earth choice is reset to None.
    if (shield != kNone) {
        mode = 1;
        if (earth != kNone) {
            earthChoice_.setCurSel(kNone);
            s.earthWireChoice.set(kNone, 1);
        }
    } else if (earth != kNone) {
        mode = 2;
    }
    Device::instance().wirePairs.setPairMode(mode, 1);
    shown_ = true;
    showControls();
}

ShieldEarthView::Pair ShieldEarthView::toggle(std::uint8_t neitherMode) {
    WirePairSelection& sel = Device::instance().wirePairs;
    std::uint8_t p = 0, s = 0;
    sel.getPair(p, s);
    // On leaving the shield and earth view, the pair in use there is kept only when it is two
    // modular wires; otherwise the pair saved on entry comes back.
    if (shown_) {
        showPairs();
        if (!WirePairSelection::isMod8Pair(p, s)) sel.getSavedPair(p, s);
        return {p, s};
    }
    // On hardware without the reference leads the notice appears with CONTINUE, but the switch
    // still goes ahead beneath it.
    if (!sel.getPlusHW()) {
        noticeOk_.setWindowText("CONTINUE");
        showNotice(true);
    }
    // The pairs-view pair is saved before the switch changes the selection.
    sel.savePair(p, s);
    showShieldEarth(neitherMode);
    std::uint8_t mode = 0, count = 0;
    sel.getPairMode(mode, count);
    // Mode 0 (neitherMode 0 with both lists on None) keeps the pair unchanged.
    if (mode == 0) return {p, s};
    // A modular wire stays, otherwise wire 1 is used, and it is paired against lead 1 or lead 2 of
    // the mode.
    return {WirePairSelection::isMod8Wire(p) ? p : std::uint8_t{1},
            mode == 1 ? WireMap::kLeadMode1 : WireMap::kLeadMode2};
}

void ShieldEarthView::pairForPairsRun(std::uint8_t& primary, std::uint8_t& secondary) {
    const std::uint8_t p = primary, q = secondary;
    // Wires 9, 10 and 11 are the banana leads.
    const bool leadPair = (p == 9 && (q == 10 || q == 11)) || (p == 10 && q == 11);
    if (WirePairSelection::isMod8Pair(p, q) || leadPair) return;
    WirePairSelection& sel = Device::instance().wirePairs;
    // Otherwise the saved pair is restored, set on the selection with observers told, and selected
    // through the base class's selectPair rather than an override.
    sel.getSavedPair(primary, secondary);
    sel.setPair(primary, secondary, 1);
    screen_.TestScreenBase::selectPair(primary, secondary);
}

bool ShieldEarthView::noticeShown() const {
    const plat::Control* c = screen_.item(controls_.notice);
    return c && c->isVisible();
}

void ShieldEarthView::showNotice(bool show) {
    if (plat::Control* c = screen_.item(controls_.notice)) c->show(show);
    noticeOk_.show(show);
    showControls();
}

void ShieldEarthView::onWireChoice(bool shield) {
    ShellSettings& s = ShellSettings::instance();
    plat::ComboBox& mine = shield ? shieldChoice_ : earthChoice_;
    plat::ComboBox& other = shield ? earthChoice_ : shieldChoice_;
    ObservableByte& myChoice = shield ? s.shieldWireChoice : s.earthWireChoice;
    ObservableByte& otherChoice = shield ? s.earthWireChoice : s.shieldWireChoice;
    const int choice = mine.getCurSel();
    // No selection in the list leaves everything as it is.
    if (choice < 0) return;
    myChoice.set(static_cast<std::uint8_t>(choice), 1);
    // "All Available Wires" (0) or "Selected Wire" (1) on one lead resets the other lead to None.
    if (choice == 0 || choice == 1) {
        other.setCurSel(kNone);
        otherChoice.set(kNone, 1);
    }
    Device& d = Device::instance();
    const std::uint8_t mode = shield ? 1 : 2;
    std::uint8_t current = 0, count = 0;
    d.wirePairs.getPairMode(current, count);
    // Only a change of pair mode queues the analog board's line bias off, ahead of the new mode.
    if (current != mode) {
        requests_.post(BoardLines::kAnalog,
                       [](plat::Event* cancel) { return Device::instance().lineBias.writeOff(cancel); });
        d.wirePairs.setPairMode(mode, 1);
    }
    std::uint8_t p = 0, q = 0;
    d.wirePairs.getPair(p, q);
    // The pair's secondary becomes the chosen lead.
    d.wirePairs.setPair(p, shield ? WireMap::kLeadMode1 : WireMap::kLeadMode2, 1);
}

void ShieldEarthView::enableChoices(bool enable) {
    for (plat::ComboBox* c : {&shieldChoice_, &earthChoice_})
        if (c->exists()) c->setEnabled(enable);
}

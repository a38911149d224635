/*
 * Handles what every test screen shares: picking a wire pair, keeping the pair strips' observers
 * attached only while the screen is shown, following the display mode, and placing a strip over a
 * placeholder control. A pair pick goes through the screen's request queue on the analog board's
 * line. It counts as on its way until its answer comes back, and that answer reaches pickEnded
 * only when no newer pick was made meanwhile. The shell's pair request is honoured only while the
 * current pair is one that selectionReplaceable accepts.
 */
#include "ui/TestScreenBase.h"

#include "core/model/EventIds.h"
#include "platform/base/InputPanel.h"
#include "platform/gui/GuiMessages.h"
#include "ui/PairSelectionModel.h"
#include "ui/ScreenLayout.h"
#include "ui/ShellValues.h"

TestScreenBase::TestScreenBase(int templateId, plat::Window* parent) : ScreenPanel(templateId, parent) {}

// Detaches as hide does, so no observer still points at a destroyed screen.
TestScreenBase::~TestScreenBase() {
    pairs_.detachObservers();
    lead12_.detachObservers();
    lead11_.detachObservers();
    displayModeValue().detach(this);
}

int TestScreenBase::selectPair(std::uint8_t primary, std::uint8_t secondary) {
    PairSelectionModel* m = PairSelectionModel::current();
    if (!m) return 0;
    const int pick = primary << 8 | secondary;
    pickMade();
    const unsigned number = picks_.made();
    newestPick_->store(pick);
    // The request writes the shared newest pick at the time it runs, not the pick it was posted
    // for. With picks (1,2) then (3,4) queued before either runs, both writes send (3,4).
    requests_.post(
        BoardLines::kAnalog,
        [m, newest = newestPick_](plat::Event* cancel) {
            const int pair = newest->load();
            return m->write(static_cast<std::uint8_t>(pair >> 8), static_cast<std::uint8_t>(pair & 0xFF),
                            kPairTries, cancel);
        },
        [this, number, primary, secondary](int result) {
            if (!picks_.newest(number)) return; // a newer pick is on its way
            pickOnItsWay_ = -1;
            pickEnded(result, primary, secondary);
        });
    // pairForRun prefers this pick over the owed one while it is non-negative, and it stays -1
    // when no pick is on its way.
    pickOnItsWay_ = pick;
    return 1;
}

void TestScreenBase::setWiresPresent(std::uint32_t wireMask) {
    if (PairSelectionModel* m = PairSelectionModel::current()) m->setAvailableWires(wireMask, true);
}

void TestScreenBase::show() {
    if (plat::InputPanel::instance().isShown()) plat::InputPanel::instance().hide();
    beforeShow();
    ScreenPanel::show();
    pairs_.attachObservers();
    lead12_.attachObservers();
    lead11_.attachObservers();
}

void TestScreenBase::hide() {
    pairs_.detachObservers();
    lead12_.detachObservers();
    lead11_.detachObservers();
    ScreenPanel::hide();
    if (plat::InputPanel::instance().isShown()) plat::InputPanel::instance().hide();
    afterHide();
}

void TestScreenBase::getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const {
    ScreenLayout::instance().getMainRect(x, y, cx, cy);
}

void TestScreenBase::attachHooks() {
    displayModeValue().attach(this, EventId::DisplayMode, 1);
}

void TestScreenBase::detachHooks() {
    displayModeValue().detach(this);
}

void TestScreenBase::update(std::int32_t eventId) {
    if (eventId == EventId::DisplayMode) displayOption_ = displayModeValue().get();
}

bool TestScreenBase::selectionReplaceable(std::uint8_t p, std::uint8_t s) {
    auto modular = [](std::uint8_t w) { return w >= 1 && w <= 8; };
    // Accepts no pair (0,0), both wires in 1..8, or a primary in 1..8 with secondary 11 or 12. For
    // example, (3,11) is accepted and (9,2) is not.
    return (p == 0 && s == 0) || (modular(p) && modular(s)) || (modular(p) && (s == 11 || s == 12));
}

plat::LResult TestScreenBase::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message != plat::WM_APP_PAIR_REQUEST) return ScreenPanel::windowProc(message, w, l);
    PairSelectionModel* m = PairSelectionModel::current();
    if (!m) return 0;
    std::uint8_t p = 0, s = 0;
    m->getPair(p, s);
    if (selectionReplaceable(p, s))
        selectPair(static_cast<std::uint8_t>((l >> 16) & 0xFF), static_cast<std::uint8_t>(l & 0xFF));
    return 0;
}

bool TestScreenBase::placeStrip(PairStrip& strip, int placeholderId) {
    plat::Control* placeholder = item(placeholderId);
    if (!placeholder) return false;
    const plat::Rect r = placeholder->windowRect();
    placeholder->show(false);
    // An existing strip window is destroyed first, so create builds a new one at the hidden
    // placeholder's rectangle and under its id.
    if (strip.exists()) strip.destroyWindow();
    return strip.create(plat::WS_CHILD | plat::WS_VISIBLE, r, this, placeholderId);
}

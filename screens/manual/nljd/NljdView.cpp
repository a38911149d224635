/*
 * Gathers the control set-up, observers, display switching and board work that both NLJD screens
 * share, acting on the screen through `screen_`. `bind` runs once at dialog init and `show` lays
 * the screen out for a display style. Between `attachObservers` and `detachObservers`, the
 * screen's own `update` is expected to pass events here; those this class handles return true. The
 * board functions are static and touch only the device: they set up the analog path and the idle
 * transmitter on entry and switch the bias and transmitter off on exit.
 */
#include "screens/manual/nljd/NljdView.h"

#include "core/model/EventIds.h"
#include "core/model/ScreenBoardWork.h"
#include "core/startup/Device.h"
#include "passes/common/CompareCell.h"
#include "passes/nljd/NljdStep.h"
#include "resources/dialogs/manual/NljdTemplates.h"
#include "screens/manual/shared/AnalogInputPath.h"
#include "ui/AppFonts.h"
#include "ui/ShellValues.h"
#include "ui/TestScreenBase.h"

namespace {

using N = NljdTemplates;

} // namespace

NljdView::NljdView(TestScreenBase& screen, std::uint8_t initialPower, std::uint8_t displayStyle)
    : bars(initialPower), screen_(screen), initialPower_(initialPower), display_(displayStyle) {}

void NljdView::bind(std::function<bool()> changeable) {
    for (int id : {N::kLevelsHeadingId, N::kMinId, N::kMaxId, N::kSecondHeadingId, N::kThirdHeadingId,
                   N::kPowerTextId, N::kSecondTextId, N::kThirdTextId})
        screen_.setControlFont(id, AppFonts::tahoma10Bold(), false);
    for (int id : {N::kPowerCaptionId, N::kSecondCaptionId, N::kThirdCaptionId})
        screen_.setControlFont(id, AppFonts::tahoma12Bold(), false);
    for (int id : {N::kHintId, N::kPowerHintId})
        screen_.setControlFont(id, AppFonts::tahoma10Bold(), false);
    screen_.setControlText(N::kHintId, kHint);
    // Each bind puts the power back to its first value, with notification, before the bars are
    // bound.
    bars.power().set(initialPower_, 1);
    bars.bind(screen_, std::move(changeable));
    screen_.setupGridList(pairList, N::kPairListId);
}

void NljdView::show(std::uint8_t displayStyle) {
    applyDisplay(displayStyle);
    showPower();
    bars.showReadings(screen_);
}

void NljdView::showPower() {
    bars.showPower(screen_);
    screen_.setControlText(N::kPowerHintId, bars.power().get() == 0 ? kNoPowerHint : "");
}

void NljdView::hintColours(const plat::Control& control, plat::CtlColors& colors) {
    if (control.id() != N::kHintId && control.id() != N::kPowerHintId) return;
    colors.text = kHintColour;
    colors.mode = plat::BkMode::Transparent;
}

void NljdView::attachObservers() {
    Device& d = Device::instance();
    bars.attach();
    // The screen itself observes the readings, the power, the display mode and the wire map;
    // `update` handles the first three and returns false for the wire map, which the screen
    // handles itself.
    d.nljdResult.attach(&screen_, NljdBars::kResultEvent, 1);
    bars.power().attach(&screen_, NljdBars::kPowerEvent, 1);
    displayModeValue().attach(&screen_, EventId::DisplayMode, 1);
    d.wireMap.attach(&screen_, EventId::WireMap, 1);
}

void NljdView::detachObservers() {
    Device& d = Device::instance();
    bars.detach();
    d.nljdResult.detach(&screen_);
    bars.power().detach(&screen_);
    displayModeValue().detach(&screen_);
    d.wireMap.detach(&screen_);
}

bool NljdView::update(std::int32_t eventId) {
    switch (eventId) {
    case NljdBars::kPowerEvent:
        showPower();
        return true;
    case NljdBars::kResultEvent:
        bars.showReadings(screen_);
        return true;
    case EventId::DisplayMode:
        // The layout is only redone when the published style differs from the one already applied.
        if (displayModeValue().get() != display_) applyDisplay(displayModeValue().get());
        return true;
    default:
        return false;
    }
}

void NljdView::applyDisplay(std::uint8_t style) {
    const bool overlay = style == CompareCell::kOverlay;
    // "Overlay" shows only the combined "Levels" heading; the other styles show the 2nd and 3rd
    // headings.
    if (plat::Control* c = screen_.item(N::kLevelsHeadingId)) c->show(overlay);
    if (plat::Control* c = screen_.item(N::kSecondHeadingId)) c->show(!overlay);
    if (plat::Control* c = screen_.item(N::kThirdHeadingId)) c->show(!overlay);
    pairList.setColumns(overlay ? 1 : 2);
    display_ = style;
    redrawList();
}

void NljdView::redrawList() {
    if (pairList.exists()) pairList.invalidate(false);
}

int NljdView::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    // The SMC board routes the speaker to the line; any board other than SMC and analog gets 1
    // without any board work.
    if (board == BoardLines::kSmc) return AnalogInputPath::speakerToLine(cancel);
    if (board != BoardLines::kAnalog) return 1;
    // The elements of a braced list are evaluated in order, so the input path is selected before
    // the transmitter is set to idle; both results are then combined.
    return ScreenBoardWork::allConfirmed({selectInput(cancel), writeTransmitter(NljdStep::kIdle, cancel)});
}

int NljdView::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    if (board != BoardLines::kAnalog) return 1;
    // The bias is written off before the transmitter is set to off.
    const int bias = Device::instance().lineBias.writeOff(cancel);
    return ScreenBoardWork::allConfirmed({bias, writeTransmitter(NljdStep::kOff, cancel)});
}

int NljdView::selectInput(plat::Event* cancel) {
    return AnalogInputPath::select(AnalogInputPath::kKeepOthers, kNljdInputPath, cancel);
}

int NljdView::writeTransmitter(std::uint8_t step, plat::Event* cancel) {
    Device& d = Device::instance();
    std::uint8_t p = 0, s = 0;
    // The transmitter is aimed at the pair that the device's wire pairs report as wanted.
    d.wirePairs.wantedPair(p, s);
    return d.nljdConfig.write(step, p, s, 0, NljdStep::kTone, NljdStep::kLevel, NljdStep::kLast, kBoardTries,
                              cancel);
}

/*
 * Holds the transmit power byte and the three level bars, and wires each bar to what it shows and
 * sets. The constructor gives the bars their value sources and the harmonic bars their mark
 * setters. `bind` adds the power bar's setter and attaches the bars to the dialog. `attach` and
 * `detach` add and remove the bars as observers of the device readings and the power. The harmonic
 * bars read the device result at each paint, and the `live_` flag decides whether they show it or
 * 0.
 */
#include "screens/manual/nljd/NljdBars.h"

#include "core/startup/Device.h"
#include "passes/common/CompareCell.h"

#include <algorithm>

namespace {

// Fetches both readings and the flags at once and returns the chosen one capped at 255; any
// harmonic other than 2 gives the third.
std::uint16_t reading(int harmonic) {
    std::uint16_t second = 0, third = 0;
    std::uint8_t flags = 0;
    Device::instance().nljdResult.get(second, third, flags);
    return std::min<std::uint16_t>(harmonic == 2 ? second : third, 255);
}

} // namespace

NljdBars::NljdBars(std::uint8_t initialPower) {
    // The initial power is stored with a second argument of 0, unlike the later sets, which pass
    // 1.
    power_.set(initialPower, 0);
    powerBar_.setValueSource([this] { return power_.get(); });
    secondBar_.setValueSource([this] { return live_ ? reading(2) : 0; });
    thirdBar_.setValueSource([this] { return live_ ? reading(3) : 0; });
    // Pressing or dragging a harmonic bar moves only its mark; the reading itself comes from the
    // device.
    secondBar_.setSetter([this](int v) { secondBar_.setMark(v); });
    thirdBar_.setSetter([this](int v) { thirdBar_.setMark(v); });
}

void NljdBars::bind(plat::Dialog& dialog, std::function<bool()> changeable) {
    // The power setter exists only after `bind`. An empty `changeable` always allows the change; a
    // refusal leaves both the power and the bar unchanged.
    powerBar_.setSetter([this, changeable](int v) {
        if (changeable && !changeable()) return;
        power_.set(static_cast<std::uint8_t>(v), 1);
        if (powerBar_.exists()) powerBar_.invalidate(false);
    });
    dialog.attachControl(powerBar_, NljdTemplates::kPowerBarId);
    dialog.attachControl(secondBar_, NljdTemplates::kSecondBarId);
    dialog.attachControl(thirdBar_, NljdTemplates::kThirdBarId);
}

void NljdBars::attach() {
    Device::instance().nljdResult.attach(&secondBar_, kResultEvent, 1);
    Device::instance().nljdResult.attach(&thirdBar_, kResultEvent, 1);
    power_.attach(&powerBar_, kPowerEvent, 1);
}

void NljdBars::detach() {
    Device::instance().nljdResult.detach(&secondBar_);
    Device::instance().nljdResult.detach(&thirdBar_);
    power_.detach(&powerBar_);
}

void NljdBars::showPower(plat::Dialog& dialog) {
    dialog.setItemText(NljdTemplates::kPowerTextId, CompareCell::tenthsText(power_.get()));
}

void NljdBars::showReadings(plat::Dialog& dialog) {
    dialog.setItemText(NljdTemplates::kSecondTextId, live_ ? CompareCell::tenthsText(reading(2)) : "");
    dialog.setItemText(NljdTemplates::kThirdTextId, live_ ? CompareCell::tenthsText(reading(3)) : "");
}

void NljdBars::setLive(bool live, plat::Dialog& dialog) {
    live_ = live;
    showReadings(dialog);
    // Both harmonic bars are repainted so that they drop to 0, or pick up the reading again, at
    // once.
    for (NljdLevelCtrl* bar : {&secondBar_, &thirdBar_})
        if (bar->exists()) bar->invalidate(false);
}

NljdLevelCtrl* NljdBars::focused() {
    for (NljdLevelCtrl* bar : {&powerBar_, &secondBar_, &thirdBar_})
        if (bar->exists() && bar->hasFocus()) return bar;
    return nullptr;
}

int NljdBars::halfSteps(int steps) {
    // For example 3 gives 2, 1 gives 1, -1 gives 0 and -3 gives -1.
    return steps < 0 ? steps / 2 : (steps + 1) / 2;
}

void NljdBars::adjust(NljdLevelCtrl& bar, int delta) {
    if (&bar == &powerBar_) {
        // The clamp comes before the narrowing to a byte, so 250 + 10 gives 255 instead of
        // wrapping round to 4.
        power_.set(static_cast<std::uint8_t>(std::clamp(power_.get() + delta, 0, 255)), 1);
        if (powerBar_.exists()) powerBar_.invalidate(false);
        return;
    }
    // A bar with no mark (-1) counts as 0, so the first step from no mark puts the mark at delta.
    bar.setMark(std::clamp(std::max(bar.mark(), 0) + delta, 0, 255));
}

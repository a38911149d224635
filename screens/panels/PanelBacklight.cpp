#include "screens/panels/PanelBacklight.h"

#include "resources/dialogs/panels/PanelTemplates.h"
#include "screens/panels/PanelSliderMath.h"
#include "ui/AppFonts.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"

#include <algorithm>

using T = PanelTemplates;
using M = PanelSliderMath;

PanelBacklight::PanelBacklight(plat::Window* parent) : ObservingPanel(T::kBacklight, parent) {
    PanelTemplates::registerAll();
    watch(Device::instance().backlight, EventId::Backlight);
    slider_.onMoved([this](int position) { send(position); });
}

PanelBacklight::~PanelBacklight() {
    detachHooks();
}

bool PanelBacklight::onInitDialog() {
    Panel::onInitDialog();
    attachControl(slider_, T::kBacklightSliderId);
    slider_.setRange(0, M::kBacklightMax);
    slider_.setPageSize(5);
    for (int id : {T::kBacklightFullId, T::kBacklightOffId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    return true;
}

void PanelBacklight::reset() {
    Panel::reset();
    update(EventId::Backlight);
    if (slider_.exists()) slider_.invalidate();
}

void PanelBacklight::show() {
    ObservingPanel::show();
    if (slider_.exists()) slider_.setFocus();
}

void PanelBacklight::update(std::int32_t) {
    if (slider_.exists()) slider_.setPos(M::backlightPosition(Device::instance().backlight.get()));
}

// A setting the board did not confirm leaves the slider showing the board's level.
void PanelBacklight::send(int position) {
    constexpr int kLevel = 1; // the one kind of request: a newer level replaces one not yet sent
    const std::uint8_t level = M::backlightLevel(position);
    const unsigned number = levelRequests_.made();
    requests_.post(
        BoardLines::kSmc,
        [level](plat::Event* cancel) { return Device::instance().backlight.set(level, kTries, cancel); },
        [this, number](int result) {
            if (result != 1 && levelRequests_.newest(number)) update(EventId::Backlight);
        },
        kLevel);
}

// The knob moves the focused slider a third of its steps; the hook always answers handled.
bool PanelBacklight::onKnob(int steps) {
    int delta = 0;
    if (!M::knobDelta(steps, 3, delta) || !slider_.exists() || !slider_.hasFocus()) return true;
    const int position = std::clamp(slider_.getPos() + delta, 0, M::kBacklightMax);
    slider_.setPos(position);
    send(position);
    return true;
}

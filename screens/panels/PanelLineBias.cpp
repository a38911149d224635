/*
 * Mirrors the device's analog line bias in a check box, two radios and three sliders, and turns
 * clicks, slider moves and knob steps into writes to the board. Each write is a closure posted to
 * requests_ under a number from biasRequests_; when it completes, resyncOnFailure redraws from the
 * model if that write was the newest one and was not confirmed. While the bias is off, changes go
 * straight into the model and nothing is sent. acAsked_ holds the last AC setting asked, so quick
 * successive moves build on it rather than on the board's older state.
 */
#include "screens/panels/PanelLineBias.h"

#include "resources/dialogs/panels/PanelTemplates.h"
#include "screens/panels/PanelSliderMath.h"
#include "ui/AppFonts.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"

#include "platform/gui/GuiMessages.h"

#include <algorithm>
#include <utility>

using T = PanelTemplates;
using M = PanelSliderMath;

namespace {

// The device's line bias model, which every handler here reads and writes.
AnalogLineBias& bias() {
    return Device::instance().lineBias;
}

} // namespace

// watch delivers AnalogLineBias events to update. Slider moves pass kSliderTries, which also marks
// their writes as replaceable by a newer write of the same kind (see writeDc and writeAc).
PanelLineBias::PanelLineBias(plat::Window* parent) : ObservingPanel(T::kLineBias, parent) {
    PanelTemplates::registerAll();
    watch(bias(), EventId::AnalogLineBias);
    freq_.onMoved([this](int position) { onFrequency(position, kSliderTries); });
    dcLevel_.onMoved([this](int position) { onDcLevel(position, kSliderTries); });
    acLevel_.onMoved([this](int position) { onAcLevel(position, kSliderTries); });
}

PanelLineBias::~PanelLineBias() {
    detachHooks();
}

bool PanelLineBias::onInitDialog() {
    Panel::onInitDialog();
    attachControl(freq_, T::kBiasFreqSliderId);
    attachControl(dcLevel_, T::kBiasDcSliderId);
    attachControl(acLevel_, T::kBiasAcSliderId);
    attachControl(on_, T::kBiasOnId);
    attachControl(dc_, T::kBiasDcId);
    attachControl(ac_, T::kBiasAcId);
    attachOwnerDrawButton(zero_, T::kBiasZeroId);
    // The ranges come from PanelSliderMath; the two power sliders page by 5, and the frequency
    // slider keeps its default page size.
    freq_.setRange(0, M::kFreqMax);
    dcLevel_.setRange(0, M::kDcMax);
    dcLevel_.setPageSize(5);
    acLevel_.setRange(M::kAcMinPos, M::kAcMaxPos);
    acLevel_.setPageSize(5);
    for (int id : {T::kBiasFreqLabelId, T::kBiasPowerLabelId, T::kBiasMinusId, T::kBiasPlusId, T::kBias10HzId,
                   T::kBias300HzId, T::kBiasOnePercentId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    return true;
}

void PanelLineBias::reset() {
    Panel::reset();
    update(EventId::AnalogLineBias);
}

void PanelLineBias::show() {
    ObservingPanel::show();
    // The DC slider when the model is in DC, else the AC power slider; setFocus is skipped while
    // that slider's window does not exist.
    PanelSlider& first = bias().getMode() == AnalogLineBias::kDc ? dcLevel_ : acLevel_;
    if (first.exists()) first.setFocus();
}

// The event id is ignored: every event redraws all controls from the model. Only the selected
// mode's sliders are positioned; the other mode's slider keeps its old position and showMode hides
// it.
void PanelLineBias::update(std::int32_t) {
    if (!exists()) return;
    on_.setCheck(!bias().isOff());
    const bool dc = bias().getMode() == AnalogLineBias::kDc;
    if (dc) {
        dcLevel_.setPos(M::dcPosition(bias().getDcLevel()));
    } else {
        std::uint8_t level = 0;
        std::uint16_t frequency = 0;
        bias().getAcSettings(level, frequency);
        acLevel_.setPos(M::acPosition(level));
        freq_.setPos(M::frequencyPosition(frequency));
    }
    dc_.setCheck(dc);
    ac_.setCheck(!dc);
    showMode(dc);
}

// DC shows its slider, "0" and the minus label; AC shows the frequency and power sliders and their
// labels. Controls that item does not find are skipped, and the power and plus labels are shown in
// both modes.
void PanelLineBias::showMode(bool dc) {
    for (int id : {T::kBiasDcSliderId, T::kBiasZeroId, T::kBiasMinusId})
        if (plat::Control* c = item(id)) c->show(dc);
    for (int id : {T::kBiasFreqSliderId, T::kBiasAcSliderId, T::kBiasFreqLabelId, T::kBias300HzId,
                   T::kBias10HzId, T::kBiasOnePercentId})
        if (plat::Control* c = item(id)) c->show(!dc);
}

void PanelLineBias::onCommand(int id, int code) {
    // Only clicks are handled here; any other notification goes to Panel.
    if (code != plat::BN_CLICKED) return Panel::onCommand(id, code);
    switch (id) {
    case T::kBiasOnId:
        return onOnClicked();
    case T::kBiasDcId:
        return onModeClicked(AnalogLineBias::kDc);
    case T::kBiasAcId:
        return onModeClicked(AnalogLineBias::kAc);
    case T::kBiasZeroId:
        return onZero();
    default:
        return Panel::onCommand(id, code);
    }
}

void PanelLineBias::resyncOnFailure(int result, unsigned number) {
    // Once the queue is idle no AC write waits, so acAsked_ is dropped and acSettings reads the
    // model again.
    if (!requests_.busy()) acAsked_.reset();
    // A result other than 1 means the board did not confirm; the controls are redrawn only when no
    // newer write was made since, so a later pending change is not overwritten by the older
    // failure.
    if (result != 1 && biasRequests_.newest(number)) update(EventId::AnalogLineBias);
}

void PanelLineBias::acSettings(std::uint8_t& level, std::uint16_t& frequency) const {
    if (acAsked_) {
        level = acAsked_->level;
        frequency = acAsked_->frequency;
    } else {
        bias().getAcSettings(level, frequency);
    }
}

namespace {
// The requests a newer one of the same kind replaces while they wait: a slider's settings.
constexpr int kDcSetting = 1;
// Kind 0, used by the button writes, is never replaced by a newer write.
constexpr int kAcSetting = 2;
} // namespace

// The writes go from the panel's request queue: a silent board never holds the screen. The bias's
// limits are read as the write is sent, after the writes before it.
void PanelLineBias::writeDc(std::uint8_t level, std::uint32_t tries) {
    // The model's state is read inside the closure, when the queue runs it, so the limits,
    // frequency and trip come from after the writes queued before it.
    send(
        [level, tries](plat::Event* cancel) {
            const AnalogLineBias::State s = bias().getState();
            return bias().write(AnalogLineBias::kDc, level, s.min, s.max, s.freq, s.trip, tries, cancel);
        },
        tries == kSliderTries ? kDcSetting : 0);
}

// An AC power below 129 (the model starts at 128) is sent as 129, the lowest the slider shows.
void PanelLineBias::writeAc(std::uint8_t level, std::uint16_t frequency, std::uint32_t tries) {
    // Recorded before posting, with the level as asked; sendableAcLevel is applied only when the
    // write is sent.
    acAsked_ = AcAsked{level, frequency};
    send(
        [level, frequency, tries](plat::Event* cancel) {
            const AnalogLineBias::State s = bias().getState();
            return bias().write(AnalogLineBias::kAc, M::sendableAcLevel(level), s.min, s.max, frequency,
                                s.trip, tries, cancel);
        },
        tries == kSliderTries ? kAcSetting : 0);
}

void PanelLineBias::send(BoardRequestQueue::Work work, int kind) {
    // The number is taken before posting so the completion can tell whether a newer write was made
    // after this one.
    const unsigned number = biasRequests_.made();
    requests_.post(
        BoardLines::kAnalog, std::move(work), [this, number](int result) { resyncOnFailure(result, number); },
        kind);
}

void PanelLineBias::onOnClicked() {
    const bool dc = bias().getMode() == AnalogLineBias::kDc;
    // The check box already shows its new state when the click arrives: unchecked sends the off
    // write, checked sends the kept setting of the current mode with button tries.
    if (!on_.getCheck()) {
        send([](plat::Event* cancel) { return bias().writeOff(cancel); });
    } else if (dc) {
        writeDc(bias().getDcLevel(), kButtonTries);
    } else {
        std::uint8_t level = 0;
        std::uint16_t frequency = 0;
        acSettings(level, frequency);
        writeAc(level, frequency, kButtonTries);
    }
    (dc ? dcLevel_ : acLevel_).setFocus();
}

void PanelLineBias::onModeClicked(std::uint8_t mode) {
    // The mode is set in the model first, so while the bias is off the choice is kept for the next
    // "On".
    bias().setMode(mode, 1);
    if (!bias().isOff()) {
        if (mode == AnalogLineBias::kDc) {
            writeDc(bias().getDcLevel(), kButtonTries);
        } else {
            std::uint8_t level = 0;
            std::uint16_t frequency = 0;
            acSettings(level, frequency);
            writeAc(level, frequency, kButtonTries);
        }
    }
    (mode == AnalogLineBias::kDc ? dcLevel_ : acLevel_).setFocus();
}

// "0" with the bias on sends the DC zero point whatever mode is selected.
void PanelLineBias::onZero() {
    if (!bias().isOff()) {
        writeDc(M::kDcZero, kButtonTries);
    } else {
        // With the bias off, the zero point is only kept in the model and the panel redraws to
        // show it.
        bias().setDcLevel(M::kDcZero);
        update(EventId::AnalogLineBias);
    }
    dcLevel_.setFocus();
}

void PanelLineBias::changeAc(std::optional<std::uint8_t> level, std::optional<std::uint16_t> frequency,
                             std::uint32_t tries) {
    // The part not given comes from acSettings; for example, a frequency move while an AC write at
    // power 150 waits sends power 150 with the new frequency.
    std::uint8_t keptLevel = 0;
    std::uint16_t keptFrequency = 0;
    acSettings(keptLevel, keptFrequency);
    const std::uint8_t l = level.value_or(keptLevel);
    const std::uint16_t f = frequency.value_or(keptFrequency);
    if (!bias().isOff())
        writeAc(l, f, tries);
    else
        bias().setAcSettings(l, f);
}

void PanelLineBias::onFrequency(int position, std::uint32_t tries) {
    // Only the frequency changes; the power is kept.
    changeAc(std::nullopt, M::frequency(position), tries);
}

void PanelLineBias::onDcLevel(int position, std::uint32_t tries) {
    // The slider position is turned into a DC level; it is sent while the bias is on, otherwise
    // only kept in the model.
    const std::uint8_t level = M::dcLevel(position);
    if (!bias().isOff())
        writeDc(level, tries);
    else
        bias().setDcLevel(level);
}

void PanelLineBias::onAcLevel(int position, std::uint32_t tries) {
    // Only the power changes; the frequency is kept.
    changeAc(M::acLevel(position), std::nullopt, tries);
}

bool PanelLineBias::consumesKey(int keyCode, int flag) {
    // Key 14 is taken here and never reaches Panel.
    if (keyCode == kSwallowedKey) return true;
    return Panel::consumesKey(keyCode, flag);
}

// The knob moves the focused slider a quarter of its steps, as a move of the operator's would; while
// the bias is off the kept setting changes and the panel redraws.
bool PanelLineBias::onKnob(int steps) {
    int delta = 0;
    // No step to make means the knob is not handled here.
    if (!M::knobDelta(steps, 4, delta)) return false;
    PanelSlider* focused = nullptr;
    // The slider with the focus is found; if none of the three has it, the knob is left to others.
    for (PanelSlider* s : {&freq_, &dcLevel_, &acLevel_})
        if (s->exists() && s->hasFocus()) focused = s;
    if (!focused) return false;
    // The new position is clamped to the slider's range; for example, position 3 with a delta of
    // -10 and a minimum of 0 gives 0.
    const int position =
        std::clamp(focused->getPos() + delta, focused->getRangeMin(), focused->getRangeMax());
    focused->setPos(position);
    if (focused == &freq_)
        onFrequency(position, kSliderTries);
    else if (focused == &dcLevel_)
        onDcLevel(position, kSliderTries);
    else
        onAcLevel(position, kSliderTries);
    // While the bias is off the handlers only change the model, so the panel redraws from it here.
    if (bias().isOff()) update(EventId::AnalogLineBias);
    return true;
}

#pragma once
// The Audio panel (165): speaker volume and mute, the analog front end's gain, automatic gain,
// preamplifier, band-pass filter and AM/FM input path, and the digital decode path. Every control
// writes straight to its board model and the panel redraws from the models' notifications; a write the
// board does not confirm, or a click the test kind refuses, leaves the controls showing the models.
// The writes go to the boards from the panel's request queue: a silent board never holds the screen.

#include "screens/panels/PanelSlider.h"
#include "ui/BoardRequestQueue.h"
#include "ui/NewestRequest.h"
#include "ui/ObservingPanel.h"
#include "ui/PanelButton.h"

#include "platform/gui/CheckBox.h"
#include "platform/gui/RadioButton.h"

#include <cstdint>
#include <optional>

class PanelAudio : public ObservingPanel {
public:
    static constexpr std::uint32_t kButtonTries = 5;
    static constexpr std::uint32_t kSliderTries = 1;

    explicit PanelAudio(plat::Window* parent);
    ~PanelAudio() override;

    int getDialogId() const override { return 165; }
    bool onInitDialog() override;
    void reset() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    bool onKnob(int steps) override;
    void detachHooks() override;

    PanelSlider& volumeSlider() { return volume_; }
    PanelSlider& gainSlider() { return gain_; }
    plat::CheckBox& muteCheck() { return mute_; }
    plat::CheckBox& autoCheck() { return auto_; }
    plat::CheckBox& preCheck() { return pre_; }
    plat::CheckBox& bandpassCheck() { return bandpass_; }
    plat::CheckBox& decodeCheck() { return decode_; }
    plat::RadioButton& amRadio() { return am_; }
    plat::RadioButton& fmRadio() { return fm_; }
    PanelButton& digitalButton() { return digital_; }
    // Whether a write is still on its way to a board (tests).
    bool sending() const { return requests_.busy(); }

private:
    void showEnables();
    void showAmFm();
    void onVolume(int position);
    void onGain(int position);
    void onModeBit(std::uint8_t bit, bool set);
    void onInputPath(std::uint8_t field);
    void onDecode();
    // Sends the front end's mode and remembers it; a refusal redraws from the model.
    void writeMode(std::uint8_t mode, std::uint8_t level, std::uint32_t tries, bool save);
    // The front end's mode as the operator last set it: a one-try write the board has not reported
    // yet (its answer may come after the try gave up), else the model's.
    void currentMode(std::uint8_t& mode, std::uint8_t& level) const;
    void setVolume(std::uint8_t level, std::uint32_t tries);

    PanelButton digital_;
    plat::CheckBox mute_;
    plat::CheckBox auto_;
    plat::CheckBox pre_;
    plat::CheckBox bandpass_;
    plat::CheckBox decode_;
    plat::RadioButton am_;
    plat::RadioButton fm_;
    PanelSlider volume_;
    PanelSlider gain_;
    struct ModeWrite {
        std::uint8_t mode = 0, level = 0;
    };
    std::optional<ModeWrite> unreported_;
    NewestRequest volumeRequests_, modeRequests_, decodeRequests_;
    BoardRequestQueue requests_; // last: gone, with its answers, before what they use
};

#pragma once
// The Line Bias panel (144): switches the analog board's bias on the selected pair on and off, in DC
// (a static level, 128 the zero point) or AC (a sine of a power and a frequency). The DC and AC power
// sliders share one place and only the one of the selected mode shows. While the bias is off, the
// operator's changes are kept in the model and sent with the next "On". A write the board does not
// confirm leaves the controls showing the board's state; the writes go from the panel's request queue,
// so a silent board never holds the screen. It swallows front-panel key 14.

#include "screens/panels/PanelSlider.h"
#include "ui/BoardRequestQueue.h"
#include "ui/NewestRequest.h"
#include "ui/ObservingPanel.h"
#include "ui/PanelButton.h"

#include "platform/gui/CheckBox.h"
#include "platform/gui/RadioButton.h"

#include <cstdint>
#include <optional>

class PanelLineBias : public ObservingPanel {
public:
    // Tries per write: the check box, the radios and "0"; the sliders and the knob.
    static constexpr std::uint32_t kButtonTries = 5;
    static constexpr std::uint32_t kSliderTries = 1;
    static constexpr int kSwallowedKey = 14;

    explicit PanelLineBias(plat::Window* parent);
    ~PanelLineBias() override;

    int getDialogId() const override { return 144; }
    bool onInitDialog() override;
    void reset() override;
    // Shown with the focus on the power slider of the selected mode, so the knob moves it at once.
    void show() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    bool consumesKey(int keyCode, int flag) override;
    bool onKnob(int steps) override;

    plat::CheckBox& onCheck() { return on_; }
    plat::RadioButton& dcRadio() { return dc_; }
    plat::RadioButton& acRadio() { return ac_; }
    PanelButton& zeroButton() { return zero_; }
    PanelSlider& frequencySlider() { return freq_; }
    PanelSlider& dcSlider() { return dcLevel_; }
    PanelSlider& acSlider() { return acLevel_; }
    // Whether a write is still on its way to the board (tests).
    bool sending() const { return requests_.busy(); }

private:
    void onOnClicked();
    void onModeClicked(std::uint8_t mode);
    void onZero();
    void onFrequency(int position, std::uint32_t tries);
    void onDcLevel(int position, std::uint32_t tries);
    void onAcLevel(int position, std::uint32_t tries);
    // Writes in DC with this level, or in AC with the kept AC power (at least 129) and this frequency.
    void writeDc(std::uint8_t level, std::uint32_t tries);
    void writeAc(std::uint8_t level, std::uint16_t frequency, std::uint32_t tries);
    // The AC setting with its level or its frequency replaced: sent while the bias is on, else kept.
    void changeAc(std::optional<std::uint8_t> level, std::optional<std::uint16_t> frequency,
                  std::uint32_t tries);
    // After a write the board did not confirm, the controls show the board's state again, unless a
    // newer write was made since (number: the write's, of biasRequests_).
    void resyncOnFailure(int result, unsigned number);
    // A write from the queue; kind as the queue's (a slider's setting replaces the one waiting).
    void send(BoardRequestQueue::Work work, int kind = 0);
    void showMode(bool dc);
    // The AC power and frequency as last asked while an AC write waits or is sent, else as the board
    // holds them: a change made before the last one's answer builds on that one, not on the older setting.
    void acSettings(std::uint8_t& level, std::uint16_t& frequency) const;

    PanelSlider freq_;
    PanelSlider dcLevel_;
    PanelSlider acLevel_;
    plat::CheckBox on_;
    plat::RadioButton dc_;
    plat::RadioButton ac_;
    PanelButton zero_;
    struct AcAsked {
        std::uint8_t level;
        std::uint16_t frequency;
    };
    std::optional<AcAsked> acAsked_; // UI thread
    NewestRequest biasRequests_;
    BoardRequestQueue requests_;     // last: gone, with its answers, before what they use
};

#pragma once
// The Backlight panel (140): one slider for the SMC board's display backlight, full at the top and off
// at the bottom. It follows the board's reports; the operator's moves and knob steps on the focused
// slider set the board, and a refused setting puts the slider back where the board is. The settings
// go to the board from the panel's request queue: a silent SMC board never holds the screen.

#include "screens/panels/PanelSlider.h"
#include "ui/BoardRequestQueue.h"
#include "ui/NewestRequest.h"
#include "ui/ObservingPanel.h"


#include <cstdint>

class PanelBacklight : public ObservingPanel {
public:
    static constexpr std::uint32_t kTries = 2;

    explicit PanelBacklight(plat::Window* parent);
    ~PanelBacklight() override;

    int getDialogId() const override { return 140; }
    bool onInitDialog() override;
    void reset() override;
    // Shown with the focus on the slider, so the knob moves it at once.
    void show() override;
    void update(std::int32_t eventId) override;
    bool onKnob(int steps) override;

    PanelSlider& slider() { return slider_; }
    // Whether a setting is still on its way to the board (tests).
    bool sending() const { return requests_.busy(); }

private:
    void send(int position);

    PanelSlider slider_;
    NewestRequest levelRequests_;
    BoardRequestQueue requests_; // last: gone, with its answers, before what they use
};

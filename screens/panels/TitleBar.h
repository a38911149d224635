#pragma once
// The strip across the top of the main window (control 1330): the product logo for the fitted
// hardware on the screen capture's status colour, and a blinking "LOW BATTERY" (every 750 ms) while
// the battery runs low. It observes the capture colour and the power record on the UI-thread lists,
// so its timer and repaints stay on the UI thread whoever changed the values.

#include "ui/BufferedWnd.h"

#include "core/model/Observer.h"

#include <cstdint>

class TitleBar : public BufferedWnd, public Observer {
public:
    static constexpr int kControlId = 1330;
    static constexpr unsigned kTimerId = 1;
    static constexpr unsigned kBlinkMs = 750;
    static constexpr plat::ColorRef kBlinkBackground = 0x201060;
    static constexpr plat::ColorRef kWarningColour = 0x0000FF;
    static constexpr plat::ColorRef kFallbackColour = 0x00FFFF;
    static constexpr const char* kFallbackText = "VORNE\u00AE";
    // Logos: first generation, later generation, the reference-lead hardware.
    static constexpr int kLogoFirst = 290, kLogoLater = 292, kLogoPlus = 294;

    ~TitleBar() override;

    bool create(std::uint32_t style, const plat::Rect& rect, plat::Window* parent, int id) override;
    void update(std::int32_t eventId) override;
    void onTimer(unsigned timerId) override;
    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;

    bool blinking() const { return blinking_; }
    bool phase() const { return phase_; }
    // The background: the capture colour, the warning colour in the blink phase that shows the text.
    plat::ColorRef background() const;
    // The logo for the hardware: 294 with the reference leads, 292 for a later DMM generation, else 290.
    static int logoId(bool plusHardware, std::uint8_t dmmGeneration);

protected:
    void onWidgetGone() override;

private:
    void detachSources();

    bool blinking_ = false;
    bool phase_ = false;
    bool attached_ = false;
};

/*
 * Paints the top strip from two observed values: the capture status colour as the background, and
 * the power record, which drives a low-battery blink. update() starts or stops a timer, and
 * onTimer() flips phase_. draw() shows either the warning text on the blink background or the
 * hardware's logo with its key colour left out, falling back to text when the bitmap does not
 * load. create() attaches both sources; attached_ guards detachSources() so the destructor and
 * onWidgetGone can both call it.
 */
#include "screens/panels/TitleBar.h"

#include "screens/panels/StatusTexts.h"
#include "ui/AppFonts.h"
#include "ui/ShellValues.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"

#include <algorithm>

TitleBar::~TitleBar() {
    detachSources();
}

bool TitleBar::create(std::uint32_t style, const plat::Rect& rect, plat::Window* parent, int id) {
    if (!BufferedWnd::create(style, rect, parent, id)) return false;
    blinking_ = false;
    phase_ = false;
    captureStatusValue().attach(this, EventId::CaptureStatusColour, 1);
    Device::instance().power.attach(this, EventId::PowerStatus, 1);
    attached_ = true;
    return true;
}

void TitleBar::detachSources() {
    if (!attached_) return;
    attached_ = false;
    captureStatusValue().detach(this);
    Device::instance().power.detach(this);
}

void TitleBar::onWidgetGone() {
    detachSources();
    BufferedWnd::onWidgetGone();
}

void TitleBar::update(std::int32_t eventId) {
    // Any other event, such as the capture colour changing, only repaints.
    if (eventId != EventId::PowerStatus) {
        invalidate(false);
        return;
    }
    std::uint8_t flags = 0, level = 0, third = 0;
    std::uint16_t value = 0;
    Device::instance().power.getStatus(&flags, &level, &third, &value);
    if (StatusTexts::lowBattery(flags, level)) {
        blinking_ = true;
        if (exists()) setTimer(kTimerId, kBlinkMs); // a repeated report restarts the period
    } else if (blinking_) {
        blinking_ = false;
        if (exists()) killTimer(kTimerId);
        // Resetting the phase makes the strip leave the blink on the capture colour with the logo,
        // not on the warning.
        phase_ = false;
        invalidate(false);
    }
}

void TitleBar::onTimer(unsigned timerId) {
    if (timerId != kTimerId) return;
    // When blinking has stopped, a late tick forces the phase to false instead of toggling it.
    phase_ = blinking_ && !phase_;
    invalidate(false);
}

plat::ColorRef TitleBar::background() const {
    return blinking_ && phase_ ? kBlinkBackground : static_cast<plat::ColorRef>(captureStatusValue().get());
}

int TitleBar::logoId(bool plusHardware, std::uint8_t dmmGeneration) {
    // Plus hardware takes precedence over the DMM generation, and any nonzero generation selects
    // the later logo.
    return plusHardware ? kLogoPlus : dmmGeneration != 0 ? kLogoLater : kLogoFirst;
}

// The warning and the logo never overlap: the logo shows in the phase without the text.
void TitleBar::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    dc.fillSolidRect(rect, background());
    dc.setBkMode(plat::BkMode::Transparent);
    if (blinking_ && phase_) {
        dc.setFont(&AppFonts::tahoma14Bold());
        dc.setTextColor(kWarningColour);
        dc.drawText("LOW BATTERY", rect, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
        return;
    }
    Device& d = Device::instance();
    const plat::Bitmap logo = plat::Bitmap::load(logoId(d.wirePairs.getPlusHW() != 0, d.dmm.getHardwareGeneration()));
    if (logo.isNull()) {
        dc.setFont(&AppFonts::tahoma12Bold());
        dc.setTextColor(kFallbackColour);
        dc.drawText(kFallbackText, rect, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
        return;
    }
    // Centred; a side larger than the strip is cut to it and placed at 0. The top-left pixel's colour
    // is transparent.
    const int cx = std::min(logo.width(), rect.width());
    const int cy = std::min(logo.height(), rect.height());
    // Example: a 132-wide logo in a 100-wide strip is cut to 100 and placed at 0; in a 200-wide
    // strip it keeps 132 and sits at (200 - 132) / 2 = 34.
    const int x = logo.width() > rect.width() ? 0 : (rect.width() - cx) / 2;
    const int y = logo.height() > rect.height() ? 0 : (rect.height() - cy) / 2;
    const QRgb key = logo.image().pixel(0, 0);
    // QRgb keeps red in the higher byte, while ColorRef takes red in the lowest, so the channels
    // are repacked as red, green << 8, blue << 16.
    const plat::ColorRef keyRef = static_cast<plat::ColorRef>(qRed(key) | qGreen(key) << 8 | qBlue(key) << 16);
    dc.transparentImage(plat::Rect::fromXywh(rect.left + x, rect.top + y, cx, cy), logo.image(),
                        plat::Rect::fromXywh(0, 0, cx, cy), keyRef);
}

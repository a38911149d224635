/*
 * Supplies the shared indicator behaviour. update only invalidates, so the next paint reads fresh
 * values. A press captures the mouse, and the matching release runs tap when hasTap is true. The
 * drawing helpers fill the background, draw the label and fit the value into the room left;
 * labelValue records what it drew in shownValue_, which it clears on every call.
 */
#include "screens/panels/StatusIndicator.h"

#include "ui/AppFonts.h"
#include "ui/NameFit.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"

void StatusIndicator::update(std::int32_t) {
    invalidate(false);
}

void StatusIndicator::onLButtonDown(plat::Point) {
    // Capture is taken only when no window holds it, so a press while another window has capture
    // never leads to a tap here.
    if (!plat::Window::capture()) setCapture();
}

void StatusIndicator::onLButtonUp(plat::Point) {
    // A release that did not follow a captured press on this indicator is ignored.
    if (plat::Window::capture() != this) return;
    plat::Window::releaseCapture();
    if (hasTap()) tap();
}

const plat::Font& StatusIndicator::font() {
    return AppFonts::tahoma(8, false);
}

void StatusIndicator::showPanel(int page) {
    plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, page);
}

void StatusIndicator::text(plat::DrawContext& dc, std::string_view s, const plat::Rect& r, unsigned align,
                           plat::ColorRef colour) {
    // The caller's font and text colour are restored afterwards; the background mode stays
    // transparent.
    const plat::Font* oldFont = dc.font();
    const plat::ColorRef oldColour = dc.textColor();
    dc.setFont(&font());
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setTextColor(colour);
    dc.drawText(s, r, align | plat::DT_VCENTER | plat::DT_SINGLELINE);
    dc.setTextColor(oldColour);
    dc.setFont(oldFont);
}

int StatusIndicator::label(plat::DrawContext& dc, const plat::Rect& client, plat::ColorRef background,
                           std::string_view name) {
    dc.fillSolidRect(client, background);
    const plat::Rect r{client.left + 2, client.top, client.right - 2, client.bottom};
    // With an empty name, the value's room starts at the inset left edge.
    if (name.empty()) return r.left;
    text(dc, name, r, plat::DT_LEFT, kLabelColour);
    // The font is set again because text() restored the previous one, and the width must be
    // measured in the indicators' font.
    dc.setFont(&font());
    const int width = dc.textExtent(name).cx;
    return r.left + width;
}

void StatusIndicator::labelValue(plat::DrawContext& dc, const plat::Rect& client, plat::ColorRef background,
                                 std::string_view name, std::string_view value, int gap) {
    const int edge = label(dc, client, background, name);
    shownValue_.clear();
    if (value.empty()) return;
    const plat::Rect r{edge + gap, client.top, client.right - 2, client.bottom};
    // For a client from 0 to 100 and a label ending at 32, the value gets 37 to 98, which is 61
    // pixels.
    shownValue_ = NameFit::elided(std::string(value), font(), r.width());
    text(dc, shownValue_, r, plat::DT_RIGHT, kValueColour);
}

plat::Rect StatusIndicator::barArea(plat::DrawContext& dc, const plat::Rect& client) {
    const plat::Rect frame{client.left + 35, client.top + 3, client.right - 3, client.bottom - 3};
    dc.fillSolidRect(frame, 0x202020);
    return {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
}

/*
 * Paints the scale beside the graph: the frame is always cleared to the background, then, unless
 * one paint is to be skipped, a spinner step, the maximum's number and unit lines composed from
 * the maximum and unit mode, and a "0" at the foot.
 */
#include "screens/manual/voip/GraphScale.h"

#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"
#include "voip/GraphScaleText.h"

void GraphScale::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    dc.fillSolidRect(rect, kBackground);
    plat::Rect r{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    // A skip request swallows exactly one paint, leaving only the cleared background, and the flag
    // resets so the next paint draws in full.
    if (skip_) {
        skip_ = false;
        return;
    }
    const voip::GraphScaleText text = voip::GraphScaleText::compose(maximum_, unitMode_);
    // When no number is composed, only the background shows and the spinner does not move.
    if (text.number.empty()) return;
    dc.setTextColor(kText);
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setFont(&AppFonts::tahoma10());
    constexpr int kLine = 14;
    const unsigned centred = plat::DT_CENTER | plat::DT_SINGLELINE;
    dc.drawText(voip::GraphScaleText::spinner(spinner_), {r.left, r.top, r.right, r.top + kLine}, centred);
    // The spinner cycles 0, 1, 2, 3 and moves only on paints that draw text.
    spinner_ = (spinner_ + 1) % 4;
    int y = r.top + 18;
    dc.drawText(text.number, {r.left, y, r.right, y + kLine}, centred);
    for (const std::string& unit : text.units) {
        y += kLine;
        dc.drawText(unit, {r.left, y, r.right, y + kLine}, centred);
    }
    dc.drawText("0", {r.left, r.bottom - 16, r.right, r.bottom - 4}, centred);
}

/*
 * Draws the FDR plot and turns pointer drags into new view windows. The window (minimum, cursor,
 * maximum) and the range are not held here but read from FdrViewSettings on each paint. The drag
 * path therefore writes them back there, and the repaint arrives through update() once the plot
 * observes those values. Traces come from the shared plot model, filtered by the pair list's shown
 * slots; only the slotless pair's record is pushed in through setPairTraces.
 */
#include "screens/manual/fdr/FdrTracePlot.h"

#include "core/startup/Device.h"
#include "passes/fdr/FdrPass.h"
#include "passes/fdr/FdrViewSettings.h"
#include "screens/manual/fdr/DrawFdrTrace.h"
#include "screens/manual/fdr/FdrPairList.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"

#include <algorithm>

bool FdrTracePlot::setGain(int gain) {
    // Out-of-range values are clamped first, so 25 stores 20 and reports a change only if 20
    // differs from the current gain.
    gain = std::clamp(gain, kMinGain, kMaxGain);
    if (gain == gain_) return false;
    gain_ = gain;
    return true;
}

void FdrTracePlot::setPairTraces(int slot, const jobdb::ManualResults::FdrRecord* record) {
    if (slot >= 0) return; // pairs with a slot live in the manual results
    if (record)
        model_.setPairless(*record);
    else
        model_.clearPairless();
}

int FdrTracePlot::range() {
    return FdrViewSettings::instance().distanceRange.get() != 0 ? FdrViewSettings::kLong : FdrViewSettings::kShort;
}

FdrWindow FdrTracePlot::window() {
    std::int32_t minimum = 0, cursor = 0, maximum = 0;
    FdrViewSettings::instance().view(range()).getAll(&minimum, &cursor, &maximum);
    return {minimum, cursor, maximum};
}

int FdrTracePlot::step(int range) {
    // The sweep step of the given range, from the device's sweep config; it turns a sample
    // position into a distance.
    const FDRSweepConfig& c = Device::instance().sweepConfig;
    return range == FdrViewSettings::kLong ? c.getLong().step : c.getShort().step;
}

int FdrTracePlot::compareView() const {
    // A value given with setCompareValue takes precedence over the shell's compare mode.
    return compare_ ? compare_->get() : ShellSettings::instance().compareMode.get();
}

int FdrTracePlot::currentSlot() const {
    std::uint8_t p = 0, s = 0;
    Device::instance().wirePairs.getPair(p, s);
    return FdrPass::slotOf(p, s);
}

// The position is converted with the velocity per cent, the shown range's sweep step and the unit,
// then formatted with no unit suffix.
std::string FdrTracePlot::endText(int position) const {
    return FdrView::format(FdrView::distance(position, velocity_, step(range()), feet_));
}

std::string FdrTracePlot::cursorText() const {
    return endText(window().cursor) + (feet_ ? " ft" : " m");
}

void FdrTracePlot::draw(plat::DrawContext& dc, const plat::Rect& client) {
    dc.fillSolidRect(client, kBackground);
    dc.setPen(0x000000);
    dc.setNullBrush();
    dc.rectangle(client);
    const plat::Rect plot{client.left + kInset, client.top + kInset, client.right - kInset,
                          client.bottom - kBottomBand};
    const int width = plot.width();
    const FdrWindow w = window();
    // At least 1, so a window whose minimum equals its maximum does not divide by zero below.
    const int span = std::max(w.width(), 1);

    dc.setPen(kGrid);
    for (int x = plot.left; x < plot.right; x += kGridStep) {
        dc.moveTo(x, plot.top);
        dc.lineTo(x, plot.bottom);
    }
    for (int y = plot.top; y < plot.bottom; y += kGridStep) {
        dc.moveTo(plot.left, y);
        dc.lineTo(plot.right, y);
    }

    // The cursor's x is proportional to its offset in the window: with a 512-pixel plot, window
    // 100..300 and cursor 150, it lands 512*50/200 = 128 pixels right of plot.left.
    const int cursorX = plot.left + width * (w.cursor - w.minimum) / span;
    dc.fillSolidRect({cursorX, plot.top + 28, cursorX + 1, plot.bottom}, kCursor);

    dc.setBkMode(plat::BkMode::Transparent);
    dc.setFont(&AppFonts::tahoma10());
    dc.setTextColor(kLabels);
    const plat::Rect labels{plot.left, plot.top, plot.right - 5, plot.top + 12};
    dc.drawText(endText(w.minimum), labels, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_VCENTER);
    dc.drawText(endText(w.maximum), labels, plat::DT_RIGHT | plat::DT_SINGLELINE | plat::DT_VCENTER);

    dc.setFont(&AppFonts::tahoma9Bold());
    dc.setTextColor(kCursor);
    const std::string readOut = cursorText();
    const int textWidth = dc.textExtent(readOut).cx + 4;
    // Centred on the cursor but kept inside the plot; the max() keeps the upper bound at least
    // plot.left when the text is wider than the plot.
    const int textLeft = std::clamp(cursorX - textWidth / 2, plot.left, std::max(plot.left, plot.right - textWidth));
    dc.drawText(readOut, {textLeft, plot.top + 12, textLeft + textWidth, plot.top + 28},
                plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_VCENTER);

    plat::Rect area{plot.left, plot.top + 28, plot.right, plot.bottom - 8};
    plat::Rect reference = area;
    // Compare view 2 splits the trace area: live traces keep the top half and the reference gets
    // the bottom half.
    if (compareView() == 2) {
        area.bottom = area.top + area.height() / 2;
        reference.top = area.bottom;
    }
    const plat::Rect strip{plot.left, plot.bottom + 1, plot.right, plot.bottom + 23};
    // The bar marks the window's share of the whole span 0..kHighest across the strip, not the
    // window's own pixels.
    dc.fillSolidRect({plot.left + width * w.minimum / FdrView::kHighest, strip.top,
                      plot.left + width * w.maximum / FdrView::kHighest, strip.bottom},
                     kWindowBar);
    drawTraces(dc, area, reference, strip, w);
}

void FdrTracePlot::drawTraces(plat::DrawContext& dc, const plat::Rect& area, const plat::Rect& reference,
                              const plat::Rect& strip, const FdrWindow& w) {
    FdrPlotModel::View view;
    view.compareView = compareView();
    view.range = range();
    view.currentSlot = currentSlot();
    view.testRunning = ShellSettings::instance().testRunning.get() != 0;
    if (pairList_)
        view.shown = pairList_->shownSlots();
    else
        view.shown.fill(true);
    // Higher gain narrows the vertical scale: gain 4 draws values from -0.25 to 0.25 across the
    // area.
    const double limit = 1.0 / gain_;
    for (const FdrPlotModel::Trace& t : model_.traces(view)) {
        dc.setPen(t.colour);
        const plat::Rect& r = t.area == FdrPlotModel::Area::Overview ? strip
                              : t.area == FdrPlotModel::Area::Reference ? reference
                                                                         : area;
        // Whole traces (the overview) span every position; the others span only the current
        // window.
        const int first = t.whole ? 0 : w.minimum;
        const int last = t.whole ? FdrView::kHighest : w.maximum;
        drawFdrTrace(dc, r, t.values->data(), t.values->size(), -limit, limit, first, last);
    }
}

void FdrTracePlot::onLButtonDown(plat::Point p) {
    if (plat::Window::capture()) return;
    setCapture();
    // A press in the bottom band (the overview strip) drags the window; a press elsewhere moves
    // the cursor. The mode holds until the button comes up.
    dragMode_ = p.y > clientRect().bottom - kBottomBand ? 1 : 0;
    trackPointer(p.x);
}

void FdrTracePlot::onMouseMove(plat::Point p) {
    if (plat::Window::capture() == this) trackPointer(p.x);
}

void FdrTracePlot::onLButtonUp(plat::Point) {
    if (plat::Window::capture() == this) releaseCapture();
    dragMode_ = 0;
}

void FdrTracePlot::trackPointer(int x) {
    const plat::Rect client = clientRect();
    const int left = client.left + kInset, right = client.right - kInset;
    x = std::clamp(x, left, right);
    const FdrWindow now = FdrView::trackPointer(window(), dragMode_, x - left, right - left);
    // Written to the view settings only; the repaint follows from their notification.
    FdrViewSettings::instance().view(range()).setAll(now.minimum, now.cursor, now.maximum, 1);
}

void FdrTracePlot::update(std::int32_t) {
    if (exists()) invalidate(false);
}

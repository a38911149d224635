/*
 * Holds the FDR view logic shared by both FDR screens. Every change of window, cursor or range is
 * written to FdrViewSettings. Repaints come back through the observers that attachObservers
 * registers, so attachObservers and detachObservers must bracket the time the screen is shown.
 * bind() attaches and lays out the dialog's controls, so it must run once they exist; most other
 * methods check exists() before touching a control.
 */
#include "screens/manual/fdr/FdrViewActions.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "passes/fdr/FdrViewSettings.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/manual/FdrTemplates.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/TestScreenBase.h"

#include <cstdio>
#include <initializer_list>

namespace {

using FT = FdrTemplates;

FdrViewSettings& views() {
    return FdrViewSettings::instance();
}

} // namespace

FdrViewActions::FdrViewActions(TestScreenBase& screen, bool focusPlotAfterChoice)
    : screen_(screen), focusPlotAfterChoice_(focusPlotAfterChoice) {
    // The plot reads the list's shown slots when it draws its traces.
    pairList.setPlot(&plot);
    plot.setPairList(&pairList);
}

void FdrViewActions::bind() {
    screen_.setControlFont(FT::kShowLabelId, AppFonts::tahoma10Bold(), false);
    for (int id : {FT::kMeasurementLabelId, FT::kVelocityLabelId, FT::kGainLabelId, FT::kDistanceLabelId})
        screen_.setControlFont(id, AppFonts::tahoma12Bold(), false);
    screen_.attachControl(velocity, FT::kVelocityId);
    fillVelocities(velocity);
    screen_.attachOwnerDrawButton(zoomInButton, FT::kZoomInId);
    screen_.attachOwnerDrawButton(zoomOutButton, FT::kZoomOutId);
    screen_.attachControl(plot, FT::kPlotId);
    screen_.setupGridList(pairList, FT::kPairListId);
    // Runs after the plot, the buttons and the list are attached, because layout skips any of them
    // that does not exist yet.
    layout(plot, zoomInButton, zoomOutButton, pairList);
    screen_.attachControl(gain, FT::kGainId);
    gain.setRange(FdrGainSlider::kMin, FdrGainSlider::kMax);
    // The slider starts at the plot's gain so the two agree before any move.
    gain.setPos(plot.gain());
    screen_.attachControl(english, FT::kEnglishId);
    screen_.attachControl(metric, FT::kMetricId);
    screen_.attachControl(shortRange, FT::kShortId);
    screen_.attachControl(longRange, FT::kLongId);

    plot.setVelocity(kDefaultVelocity);
    plot.setFeet(true);
    english.setCheck(true);
    shortRange.setCheck(true);
}

void FdrViewActions::attachObservers() {
    Device& d = Device::instance();
    FdrViewSettings& v = views();
    // Both views are watched, so a window change in either range repaints the plot.
    v.shortView.attach(&plot, FdrViewSettings::kViewEvent, 1);
    v.longView.attach(&plot, FdrViewSettings::kViewEvent, 1);
    ShellSettings::instance().traceDrawing.attach(&plot, FdrViewSettings::kTraceSmoothingEvent, 1);
    v.distanceRange.attach(&plot, FdrViewSettings::kDistanceRangeEvent, 1);
    d.wirePairs.attach(&plot, EventId::WirePairSelection, 1);
    v.distanceRange.attach(&screen_, FdrViewSettings::kDistanceRangeEvent, 1);
    d.wireMap.attach(&screen_, EventId::WireMap, 1);
}

void FdrViewActions::detachObservers() {
    Device& d = Device::instance();
    FdrViewSettings& v = views();
    // Detaches every value attached in attachObservers; a missed detach would leave the settings
    // notifying a plot or screen that may no longer be shown.
    v.shortView.detach(&plot);
    v.longView.detach(&plot);
    ShellSettings::instance().traceDrawing.detach(&plot);
    v.distanceRange.detach(&plot);
    d.wirePairs.detach(&plot);
    v.distanceRange.detach(&screen_);
    d.wireMap.detach(&screen_);
}

void FdrViewActions::onRangeChanged() {
    // The radios follow the stored range rather than the click, so a range set elsewhere is shown
    // the same way.
    const bool isLong = views().distanceRange.get() != 0;
    if (longRange.exists()) longRange.setCheck(isLong);
    if (shortRange.exists()) shortRange.setCheck(!isLong);
    updateZoomButtons();
}

void FdrViewActions::redraw() {
    if (plot.exists()) plot.invalidate(false);
    redrawList();
}

void FdrViewActions::redrawList() {
    if (pairList.exists()) pairList.invalidate(false);
}

void FdrViewActions::showAllPairs(bool show) {
    for (int slot = 0; slot < jobdb::ManualResults::kPairs; ++slot)
        pairList.setShow(slot, show);
    redraw();
}

void FdrViewActions::focusPlot() {
    if (plot.exists()) plot.setFocus();
}

// ---------------------------------------------------------------------------------------------------
// Zoom, range and keys

void FdrViewActions::setWindow(const FdrWindow& w) {
    views().view(FdrTracePlot::range()).setAll(w.minimum, w.cursor, w.maximum, 1);
}

void FdrViewActions::zoomIn() {
    // The button is enabled only while canZoomIn holds (see updateZoomButtons), so zoomIn itself
    // does not test it.
    setWindow(FdrView::zoomIn(FdrTracePlot::window()));
    if (plot.exists()) plot.invalidate(false);
    updateZoomButtons();
}

void FdrViewActions::zoomOut() {
    setWindow(FdrView::zoomOut(FdrTracePlot::window()));
    if (plot.exists()) plot.invalidate(false);
    updateZoomButtons();
}

void FdrViewActions::updateZoomButtons() {
    const FdrWindow w = FdrTracePlot::window();
    if (zoomInButton.exists()) zoomInButton.setEnabled(FdrView::canZoomIn(w));
    if (zoomOutButton.exists()) zoomOutButton.setEnabled(FdrView::canZoomOut(w));
}

void FdrViewActions::switchRange(int range) {
    const int from = FdrTracePlot::range();
    // Does nothing when the range is already shown, so the target's stored window is not
    // disturbed.
    if (from == range) return;
    const FdrWindow old = FdrTracePlot::window();
    std::int32_t minimum = 0, cursor = 0, maximum = 0;
    views().view(range).getAll(&minimum, &cursor, &maximum);
    // The old cursor is converted through the two ranges' sweep steps, so the target's cursor
    // lands at the same distance.
    const FdrWindow target = FdrView::switchRange({minimum, cursor, maximum}, old.cursor, FdrTracePlot::step(from),
                                                  FdrTracePlot::step(range));
    views().view(range).setAll(target.minimum, target.cursor, target.maximum, 1);
    // The range is written last, after the target window is set, so the repaint it triggers
    // already sees the new window.
    views().distanceRange.set(range, 1);
}

bool FdrViewActions::isViewKey(int keyCode) {
    return keyCode == FdrView::kZoomInKey || keyCode == FdrView::kZoomOutKey || keyCode == FdrView::kRightKey ||
           keyCode == FdrView::kLeftKey;
}

bool FdrViewActions::applyKey(int keyCode, int count) {
    if (!isViewKey(keyCode)) return false;
    const FdrWindow w = FdrTracePlot::window();
    switch (keyCode) {
    case FdrView::kZoomInKey:
        // A zoom that is not possible is ignored, but the key still counts as handled.
        if (FdrView::canZoomIn(w)) setWindow(FdrView::zoomIn(w));
        return true;
    case FdrView::kZoomOutKey:
        if (FdrView::canZoomOut(w)) setWindow(FdrView::zoomOut(w));
        return true;
    default: {
        // The right key moves the cursor by count positions and the left key by -count.
        const FdrWindow moved = FdrView::moveCursor(w, keyCode == FdrView::kRightKey ? count : -count);
        // If the move kept the window, only the cursor value is written; otherwise the window
        // scrolled and all three values are stored.
        if (moved.minimum == w.minimum && moved.maximum == w.maximum)
            views().view(FdrTracePlot::range()).setValue(moved.cursor, 1);
        else
            views().view(FdrTracePlot::range()).setAll(moved.minimum, moved.cursor, moved.maximum, 1);
        return true;
    }
    }
}

bool FdrViewActions::otherControlHasFocus() const {
    // Lists every control of the view except the plot, so the plot having focus does not block the
    // keys.
    for (const plat::Window* w : std::initializer_list<const plat::Window*>{
             &velocity, &english, &metric, &shortRange, &longRange, &gain, &zoomInButton, &zoomOutButton, &pairList})
        if (w->exists() && w->hasFocus()) return true;
    return false;
}

bool FdrViewActions::onKey(int keyCode, int count) {
    // The keys reach the plot when it has the focus or nothing else of the screen has it.
    if (!isViewKey(keyCode) || otherControlHasFocus()) return false;
    // The key takes the focus to the plot so that later keys go there.
    if (plot.exists() && !plot.hasFocus()) plot.setFocus();
    applyKey(keyCode, count);
    // Refreshed after every key, since a zoom or a scroll may change which zooms are possible.
    updateZoomButtons();
    return true;
}

bool FdrViewActions::onCommand(int id, int code) {
    const bool clicked = code == plat::BN_CLICKED;
    switch (id) {
    case FT::kZoomInId:
        if (clicked) zoomIn();
        return true;
    case FT::kZoomOutId:
        if (clicked) zoomOut();
        return true;
    case FT::kEnglishId:
    case FT::kMetricId:
        if (clicked) {
            // Only the plot's unit flag changes and no stored view value does, so the plot is
            // invalidated here directly.
            plot.setFeet(id == FT::kEnglishId);
            if (focusPlotAfterChoice_) focusPlot();
            if (plot.exists()) plot.invalidate(false);
        }
        return true;
    case FT::kShortId:
    case FT::kLongId:
        if (clicked) switchRange(id == FT::kLongId ? FdrViewSettings::kLong : FdrViewSettings::kShort);
        return true;
    case FT::kVelocityId:
        if (code == plat::CBN_SELCHANGE) {
            // A velocity of 0 means nothing is selected and is ignored.
            if (const int percent = chosenVelocity(velocity); percent != 0) {
                plot.setVelocity(percent);
                redraw();
            }
            if (focusPlotAfterChoice_) focusPlot();
        }
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Layout and the velocity list

void FdrViewActions::layout(FdrTracePlot& plot, plat::Button& zoomIn, plat::Button& zoomOut, FdrPairList& list) {
    if (!plot.exists()) return;
    const plat::Rect r = plot.windowRect();
    // The height below the 28-pixel top band is rounded up to a multiple of 8, the grid step. A
    // 100-pixel window gives 28 + (72+7)/8*8 = 100; a 101-pixel one gives 28 + 80 = 108.
    const int height = 28 + (r.height() - 28 + 7) / 8 * 8;
    plot.moveWindow(plat::Rect::fromXywh(r.left, r.top, 516, height));
    // 258 is half of the 516-pixel width; the two buttons sit 2 pixels either side of that centre.
    const int centre = r.left + 258;
    for (plat::Button* b : {&zoomIn, &zoomOut}) {
        if (!b->exists()) continue;
        const plat::Rect br = b->windowRect();
        const int left = b == &zoomIn ? centre - 2 - br.width() : centre + 2;
        b->moveWindow(plat::Rect::fromXywh(left, r.top + height + 4, br.width(), br.height()));
    }
    if (list.exists()) {
        const plat::Rect lr = list.windowRect();
        list.moveWindow({r.left + 516 + 5, lr.top, lr.right, lr.bottom});
    }
}

void FdrViewActions::fillVelocities(plat::ComboBox& combo) {
    combo.setFont(&AppFonts::tahoma14());
    combo.resetContent();
    for (int v = kFirstVelocity; v <= kLastVelocity; ++v) {
        char text[8];
        // Per cent 65 shows as ".65", the velocity as a fraction; the per cent itself is kept as
        // the item data.
        std::snprintf(text, sizeof text, ".%02d", v);
        const int at = combo.addString(text);
        combo.setItemData(at, v);
        if (v == kDefaultVelocity) combo.setCurSel(at);
    }
}

int FdrViewActions::chosenVelocity(const plat::ComboBox& combo) {
    const int sel = combo.getCurSel();
    // A getCurSel below 0 (no selection) gives 0, which onCommand treats as no choice.
    return sel < 0 ? 0 : static_cast<int>(combo.getItemData(sel));
}

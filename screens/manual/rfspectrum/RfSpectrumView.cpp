/*
 * Builds and runs the controls the RF spectrum screens share. The constructor ties the graphs, the
 * pair list and the mode buttons to the mode flag through hooks; bind attaches them to the dialog
 * and sizes them; the observer calls connect them to the audio input, RfRanges and the trace
 * setting. Each zoom, Go, key and knob handler changes one of RfRanges' spans through RfSpanRules,
 * then refocuses a graph and refreshes the zoom buttons. Repaints requested by the run arrive as a
 * posted message, so the graph is invalidated from the dialog's message handling.
 */
#include "screens/manual/rfspectrum/RfSpectrumView.h"

#include "passes/fdr/FdrView.h"
#include "passes/rfspectrum/RfRanges.h"
#include "passes/rfspectrum/RfSpanRules.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "ui/DlgBase.h"
#include "ui/ShellSettings.h"

#include <initializer_list>

namespace {

// The single RfRanges instance whose frequency, window and view spans the graphs observe.
RfRanges& ranges() {
    return RfRanges::instance();
}

// A rectangle's height cut down to `fixed` plus whole 8-pixel cells.
int cellHeight(int height, int fixed) {
    // Example: height 103 with fixed 36 gives 36 + 67/8*8 = 100; a height below fixed is raised to
    // fixed, because the excess is clamped at zero.
    return fixed + std::max(height - fixed, 0) / 8 * 8;
}

} // namespace

RfSpectrumView::RfSpectrumView(DlgBase& dialog, const SpectrumRecords& records, const RfSpectrumResult& result,
                               AudioInput& audio, std::function<bool()> sweeping)
    : sweepGraph(records, pairList), windowGraph(result), pairList(records), waveform(audio), dialog_(dialog),
      audio_(audio) {
    // The list repaints the sweep graph when Show changes. Each hook reads analyzeMode_ when it is
    // called, so setMode alone switches the active graph and the lit button.
    pairList.setGraph(&sweepGraph);
    sweepGraph.setHooks({[this] { return !analyzeMode_; }, std::move(sweeping)});
    windowGraph.setActive([this] { return analyzeMode_; });
    sweepButton.setLit([this] { return !analyzeMode_; });
    analyzeButton.setLit([this] { return analyzeMode_; });
}

void RfSpectrumView::bind() {
    dialog_.attachControl(sweepGraph, T::kSweepGraphId);
    dialog_.attachControl(windowGraph, T::kAnalyzeGraphId);
    dialog_.attachControl(waveform, T::kWaveformId);
    dialog_.setupGridList(pairList, T::kPairListId);
    dialog_.attachOwnerDrawButton(sweepButton, T::kSweepId);
    dialog_.attachOwnerDrawButton(analyzeButton, T::kAnalyzeId);
    dialog_.attachOwnerDrawButton(sweepZoomIn, T::kSweepZoomInId);
    dialog_.attachOwnerDrawButton(sweepZoomOut, T::kSweepZoomOutId);
    dialog_.attachOwnerDrawButton(windowZoomIn, T::kAnalyzeZoomInId);
    dialog_.attachOwnerDrawButton(windowZoomOut, T::kAnalyzeZoomOutId);
    dialog_.attachOwnerDrawButton(goButton, T::kGoId);
    dialog_.attachControl(frequency, T::kFrequencyId);
    // Five characters are enough for the top frequency, 85000 kHz.
    frequency.setLimitText(5);

    // The sweep graph 517 pixels wide, 36 plus whole cells high; the analyze graph's width 5 plus
    // whole cells; each pair of zoom buttons side by side, centred under its graph.
    const auto placeZooms = [](plat::Window& graph, plat::Button& in, plat::Button& out) {
        // Example: a graph at x 10, 517 wide, has its centre at 268; 40-pixel buttons go to
        // 226..266 and 270..310, 4 pixels below the graph and 4 apart. Nothing moves if any of the
        // three windows is missing.
        if (!graph.exists() || !in.exists() || !out.exists()) return;
        const plat::Rect g = graph.windowRect();
        const int centre = g.left + g.width() / 2;
        const plat::Rect b = in.windowRect();
        in.moveWindow(plat::Rect::fromXywh(centre - 2 - b.width(), g.bottom + 4, b.width(), b.height()));
        out.moveWindow(plat::Rect::fromXywh(centre + 2, g.bottom + 4, b.width(), b.height()));
    };
    if (sweepGraph.exists()) {
        const plat::Rect r = sweepGraph.windowRect();
        // Only the size changes; the top-left corner stays where the template put it.
        sweepGraph.moveWindow(plat::Rect::fromXywh(r.left, r.top, kSweepGraphWidth, cellHeight(r.height(), 36)));
    }
    if (windowGraph.exists()) {
        const plat::Rect r = windowGraph.windowRect();
        // Example: width 200 becomes 5 + 195/8*8 = 197.
        windowGraph.moveWindow(plat::Rect::fromXywh(r.left, r.top, 5 + std::max(r.width() - 5, 0) / 8 * 8,
                                                    cellHeight(r.height(), 36)));
    }
    // The buttons are placed after the resizing, so they are centred under the final graph
    // rectangles.
    placeZooms(sweepGraph, sweepZoomIn, sweepZoomOut);
    placeZooms(windowGraph, windowZoomIn, windowZoomOut);
}

void RfSpectrumView::attachObservers() {
    ShellSettings& s = ShellSettings::instance();
    RfRanges& r = ranges();
    audio_.attach(&waveform, 2, 1);
    r.frequency.attach(&sweepGraph, RfRanges::kFrequencyEvent, 1);
    r.window.attach(&windowGraph, RfRanges::kWindowEvent, 1);
    r.view.attach(&windowGraph, RfRanges::kViewEvent, 1);
    s.traceDrawing.attach(&sweepGraph, RfRanges::kTraceSmoothingEvent, 1);
    s.traceDrawing.attach(&windowGraph, RfRanges::kTraceSmoothingEvent, 1);
}

// Removes the same six attachments attachObservers makes, so the two must be kept in step.
void RfSpectrumView::detachObservers() {
    ShellSettings& s = ShellSettings::instance();
    RfRanges& r = ranges();
    audio_.detach(&waveform);
    r.frequency.detach(&sweepGraph);
    r.window.detach(&windowGraph);
    r.view.detach(&windowGraph);
    s.traceDrawing.detach(&sweepGraph);
    s.traceDrawing.detach(&windowGraph);
}

void RfSpectrumView::enableModes() {
    sweepButton.setEnabled(true);
    analyzeButton.setEnabled(true);
}

void RfSpectrumView::showAllPairs(bool show) {
    // setShown repaints the list, and the sweep graph where needed, slot by slot; redraw then
    // repaints all four views once more.
    for (int slot = 0; slot < SpectrumRecords::kPairs; ++slot)
        pairList.setShown(slot, show);
    redraw();
}

void RfSpectrumView::placeWindowAtMarker() {
    RfRanges& r = ranges();
    const RfSpan f = RfRanges::get(r.frequency);
    // This is the same window the sweep graph shades round the marker, so Analyze measures the
    // band that was shown.
    const RfSpan w = RfSpanRules::windowAround(f.value, f.low, f.high);
    RfRanges::set(r.window, w);
    // The view is kept inside the window: when its value falls outside, the view is reset to the
    // whole window.
    if (!w.contains(RfRanges::get(r.view).value)) RfRanges::set(r.view, w);
    updateZoomButtons();
}

void RfSpectrumView::postGraphDrawn(bool sweep) {
    // The repaint is posted rather than done here, so it happens in the dialog's message handling;
    // nothing is posted once the dialog is gone.
    if (dialog_.exists()) plat::postMessage(dialog_.hwnd(), kGraphDrawnMessage, sweep ? 1 : 0, 0);
}

bool RfSpectrumView::onGraphDrawn(std::uint32_t message, plat::WParam w) {
    if (message != kGraphDrawnMessage) return false;
    // wParam 0 selects the analyze graph; any other value selects the sweep graph.
    plat::Window& graph = w == 0 ? static_cast<plat::Window&>(windowGraph) : sweepGraph;
    if (graph.exists()) graph.invalidate(false);
    return true;
}

void RfSpectrumView::setMode(bool analyze) {
    // The hooks set up in the constructor read this flag, so repainting both graphs and both
    // buttons is enough to show the switch.
    analyzeMode_ = analyze;
    redraw();
    redrawButtons();
}

void RfSpectrumView::focusActive() {
    plat::Window& graph = analyzeMode_ ? static_cast<plat::Window&>(windowGraph) : sweepGraph;
    if (graph.exists()) graph.setFocus();
}

void RfSpectrumView::redraw() {
    for (plat::Window* w : std::initializer_list<plat::Window*>{&sweepGraph, &windowGraph, &pairList, &waveform})
        if (w->exists()) w->invalidate(false);
}

void RfSpectrumView::redrawButtons() {
    for (plat::Window* w : std::initializer_list<plat::Window*>{&sweepButton, &analyzeButton})
        if (w->exists()) w->invalidate(false);
}

void RfSpectrumView::zoomSweepIn() {
    RfRanges::set(ranges().frequency, RfSpanRules::zoomSweepIn(RfRanges::get(ranges().frequency)));
    // Focus goes back to the graph because onKey ignores the marker keys while a zoom button has
    // the focus.
    if (sweepGraph.exists()) sweepGraph.setFocus();
    updateZoomButtons();
}

void RfSpectrumView::zoomSweepOut() {
    RfRanges::set(ranges().frequency, RfSpanRules::zoomSweepOut(RfRanges::get(ranges().frequency)));
    if (sweepGraph.exists()) sweepGraph.setFocus();
    updateZoomButtons();
}

void RfSpectrumView::zoomWindowIn() {
    // The window span is passed along with the view, so the new view depends on both.
    RfRanges::set(ranges().view, RfSpanRules::zoomViewIn(RfRanges::get(ranges().view), RfRanges::get(ranges().window)));
    if (windowGraph.exists()) windowGraph.setFocus();
    updateZoomButtons();
}

void RfSpectrumView::zoomWindowOut() {
    RfRanges::set(ranges().view,
                  RfSpanRules::zoomViewOut(RfRanges::get(ranges().view), RfRanges::get(ranges().window)));
    if (windowGraph.exists()) windowGraph.setFocus();
    updateZoomButtons();
}

// Called after each span change, since whether a zoom is possible depends on the current frequency
// span (sweep buttons) or view span (analyze buttons).
void RfSpectrumView::updateZoomButtons() {
    const RfSpan f = RfRanges::get(ranges().frequency);
    const RfSpan v = RfRanges::get(ranges().view);
    if (sweepZoomIn.exists()) sweepZoomIn.setEnabled(RfSpanRules::canZoomSweepIn(f));
    if (sweepZoomOut.exists()) sweepZoomOut.setEnabled(RfSpanRules::canZoomSweepOut(f));
    if (windowZoomIn.exists()) windowZoomIn.setEnabled(RfSpanRules::canZoomViewIn(v));
    if (windowZoomOut.exists()) windowZoomOut.setEnabled(RfSpanRules::canZoomViewOut(v));
}

void RfSpectrumView::onFrequencyChanged() {
    // Go is enabled only when RfSpanRules accepts the edit's text as a frequency.
    if (goButton.exists()) goButton.setEnabled(RfSpanRules::goFrequency(frequency.windowText()).has_value());
}

void RfSpectrumView::clearFrequency() {
    if (frequency.exists()) frequency.setWindowText("");
    if (goButton.exists()) goButton.setEnabled(false);
}

void RfSpectrumView::onGo() {
    const std::optional<std::int32_t> f = RfSpanRules::goFrequency(frequency.windowText());
    // Text that does not yield a frequency leaves every span unchanged.
    if (!f) return;
    RfRanges& r = ranges();
    // The displayed span is re-centred on the typed frequency; in Analyze mode centreWindow then
    // moves the window too.
    const RfSpan span = RfSpanRules::centredOn(RfRanges::get(r.frequency), *f);
    RfRanges::set(r.frequency, span);
    if (analyzeMode_) r.centreWindow();
    focusActive();
    updateZoomButtons();
}

bool RfSpectrumView::otherControlHasFocus() const {
    for (const plat::Window* w : std::initializer_list<const plat::Window*>{
             &pairList, &sweepButton, &analyzeButton, &sweepZoomIn, &sweepZoomOut, &windowZoomIn, &windowZoomOut,
             &goButton, &frequency})
        if (w->exists() && w->hasFocus()) return true;
    return false;
}

bool RfSpectrumView::onKey(int keyCode, int count) {
    // Only keys 25 to 28 are handled, and none of them while the list, a button or the edit has
    // the focus, so keys typed into the edit are left alone.
    if (keyCode < kZoomInKey || keyCode > kLeftKey || otherControlHasFocus()) return false;
    bool analyzeGraph = windowGraph.exists() && windowGraph.hasFocus();
    // With neither graph focused, the mode's active graph takes both the key and the focus.
    if (!analyzeGraph && !(sweepGraph.exists() && sweepGraph.hasFocus())) {
        analyzeGraph = analyzeMode_;
        focusActive();
    }
    RfRanges& r = ranges();
    switch (keyCode) {
    // A zoom key counts as handled even when that zoom is disabled, so it is swallowed rather than
    // passed on.
    case kZoomInKey:
        if (analyzeGraph && windowZoomIn.isEnabled()) zoomWindowIn();
        if (!analyzeGraph && sweepZoomIn.isEnabled()) zoomSweepIn();
        return true;
    case kZoomOutKey:
        if (analyzeGraph && windowZoomOut.isEnabled()) zoomWindowOut();
        if (!analyzeGraph && sweepZoomOut.isEnabled()) zoomSweepOut();
        return true;
    default: {
        // Right (26) moves forward by count steps and left (28) backward; for example, left with
        // count 3 gives -3.
        const int steps = keyCode == kRightKey ? count : -count;
        if (analyzeGraph) {
            // Moving the analyze marker can shift both the window and the view, so both are stored
            // back.
            const auto [w, v] = RfSpanRules::moveAnalyzeMarker(RfRanges::get(r.window), RfRanges::get(r.view), steps);
            RfRanges::set(r.window, w);
            RfRanges::set(r.view, v);
        } else {
            RfRanges::set(r.frequency, RfSpanRules::moveSweepMarker(RfRanges::get(r.frequency), steps));
        }
        return true;
    }
    }
}

bool RfSpectrumView::onKnob(int steps) {
    // The knob turn is turned into a key and count by FdrView's rule; a turn that yields no key is
    // not handled.
    const std::optional<FdrView::Key> key = FdrView::knobKey(steps);
    return key && onKey(key->code, key->count);
}

bool RfSpectrumView::onCommand(int id, int code) {
    // Each listed control returns true even for notifications it ignores, so the screen does not
    // handle them again.
    const bool clicked = code == plat::BN_CLICKED;
    switch (id) {
    case T::kSweepZoomInId:
        if (clicked) zoomSweepIn();
        return true;
    case T::kSweepZoomOutId:
        if (clicked) zoomSweepOut();
        return true;
    case T::kAnalyzeZoomInId:
        if (clicked) zoomWindowIn();
        return true;
    case T::kAnalyzeZoomOutId:
        if (clicked) zoomWindowOut();
        return true;
    case T::kGoId:
        if (clicked) onGo();
        return true;
    case T::kFrequencyId:
        if (code == plat::EN_CHANGE) onFrequencyChanged();
        // Enter acts as Go only while Go is enabled, so text Go would reject is never submitted.
        if (code == plat::EN_RETURN && goButton.isEnabled()) onGo();
        return true;
    default:
        return false;
    }
}

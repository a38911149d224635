/*
 * A single shared instance holds the three ranges. get and set copy between an ObservableRange and
 * an RfSpan, and centreWindow derives the window and view from the frequency range.
 */
#include "passes/rfspectrum/RfRanges.h"

#include "passes/rfspectrum/RfSpanRules.h"

RfRanges& RfRanges::instance() {
    static RfRanges ranges;
    return ranges;
}

RfSpan RfRanges::get(const ObservableRange& range) {
    RfSpan s;
    range.getAll(&s.low, &s.value, &s.high);
    return s;
}

void RfRanges::set(ObservableRange& range, const RfSpan& span) {
    range.setAll(span.low, span.value, span.high, 1);
}

void RfRanges::centreWindow() {
    const RfSpan f = get(frequency);
    // The window and the view get the same span, so the view starts as the whole window.
    const RfSpan w = RfSpanRules::windowAround(f.value, f.low, f.high);
    set(window, w);
    set(view, w);
}

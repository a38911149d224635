#pragma once
// The three spans the RF spectrum screens share, and the events they are watched with: the sweep
// graph's displayed span and marker (13), the analyze window and its centre, the frequency the
// receiver is tuned to (14), and the part of the window the analyze graph shows with its marker (15).
// Each is an ObservableRange with its own lock, so the workers read them while the UI changes them.

#include "passes/rfspectrum/RfSpan.h"

#include "core/model/ObservableValues.h"

class RfRanges {
public:
    static constexpr std::int32_t kFrequencyEvent = 13, kWindowEvent = 14, kViewEvent = 15;
    static constexpr std::int32_t kTraceSmoothingEvent = 62;

    static RfRanges& instance();

    ObservableRange frequency{ObservableRange::kRfMin, ObservableRange::kRfValue, ObservableRange::kRfMax};
    ObservableRange window{ObservableRange::kViewMin, ObservableRange::kViewValue, ObservableRange::kViewMax};
    ObservableRange view{ObservableRange::kViewMin, ObservableRange::kViewValue, ObservableRange::kViewMax};

    static RfSpan get(const ObservableRange& range);
    // Sets all three values, notifying on a change.
    static void set(ObservableRange& range, const RfSpan& span);

    // The window and the view centred on the sweep marker (the window rule, inside the displayed span).
    void centreWindow();
};

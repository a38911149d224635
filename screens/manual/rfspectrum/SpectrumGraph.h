#pragma once
// The sweep graph of the RF spectrum screens: the displayed span of RfRanges' frequency range with
// its marker and end labels, the band "Analyze" would measure, the stored spectra of the shown pairs
// (grey) and of the current pair (red; while a sweep runs only that one), side A above side B in the
// difference view, and the overview strip of the whole band. The pointer moves the marker, or (pressed
// in the strip) the span; letting go centres the analyze window on the marker.

#include "core/model/ObservableValues.h"
#include "core/model/Observer.h"
#include "passes/rfspectrum/SpectrumRecords.h"
#include "screens/manual/rfspectrum/PairShowList.h"
#include "ui/BufferedWnd.h"

#include <functional>

class SpectrumGraph : public BufferedWnd, public Observer {
public:
    struct Hooks {
        std::function<bool()> active;   // the graph of the current mode
        std::function<bool()> sweeping; // a sweep runs: only the current pair is drawn
    };

    SpectrumGraph(const SpectrumRecords& records, const PairShowList& pairs) : records_(records), pairs_(pairs) {}
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    // The compare view drawn (0 A, 1 B, 2 both).
    void setCompareValue(const ObservableByte* value) { compare_ = value; }

    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;
    void onLButtonDown(plat::Point p) override;
    void onMouseMove(plat::Point p) override;
    void onLButtonUp(plat::Point p) override;
    void trackPoint(int x);
    bool panning() const { return panning_; }

    void update(std::int32_t eventId) override;

private:
    void drawRecord(plat::DrawContext& dc, const plat::Rect& area, const plat::Rect& strip,
                    const SpectrumRecords::Record& record, std::int32_t low, std::int32_t high, bool toStrip);

    const SpectrumRecords& records_;
    const PairShowList& pairs_;
    const ObservableByte* compare_ = nullptr;
    Hooks hooks_;
    bool panning_ = false;
};

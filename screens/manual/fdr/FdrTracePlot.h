#pragma once
// The FDR trace plot: a white plot with an 8-pixel grid, the distances of the window's ends, the
// cursor with its distance read-out, the traces of the shown pairs (grey) and of the current pair
// (red; in Difference the live traces above and the reference below), and the overview strip with
// the window bar and the current pair's whole trace. The pointer moves the cursor, or the window when
// pressed in the strip. What it draws comes from the FDR plot model and the FDR view values.

#include "core/model/ObservableValues.h"
#include "core/model/Observer.h"
#include "passes/fdr/FdrPlotModel.h"
#include "passes/fdr/FdrView.h"
#include "ui/BufferedWnd.h"

#include <string>

class FdrPairList;

class FdrTracePlot : public BufferedWnd, public Observer {
public:
    static constexpr plat::ColorRef kBackground = 0xFFFFFF, kGrid = 0xE0E0E0, kCursor = 0xC00000;
    static constexpr plat::ColorRef kLabels = 0x800040, kWindowBar = 0xA0A0A0;
    static constexpr int kBottomBand = 26; // the overview strip and its margin
    static constexpr int kInset = 2;
    static constexpr int kGridStep = 8;
    static constexpr int kMinGain = 1, kMaxGain = 20;

    explicit FdrTracePlot(FdrPlotModel& model) : model_(model) {}
    void setPairList(const FdrPairList* list) { pairList_ = list; }
    // The compare view drawn (0 live, 1 reference, 2 both): the manual screens' value unless another
    // is given (the sequence screens').
    void setCompareValue(const ObservableByte* value) { compare_ = value; }
    int compareView() const;

    int velocity() const { return velocity_; }
    void setVelocity(int percent) { velocity_ = percent; }
    bool feet() const { return feet_; }
    void setFeet(bool feet) { feet_ = feet; }
    int gain() const { return gain_; }
    // Stores a gain of 1-20; true when it changed.
    bool setGain(int gain);

    // Slot -1: the traces of a pair without a pair slot; a null record clears them.
    void setPairTraces(int slot, const jobdb::ManualResults::FdrRecord* record);

    // The range shown (0 Short, 1 Long), its window and sweep step, the current pair's slot (-1 none).
    static int range();
    static FdrWindow window();
    static int step(int range);
    int currentSlot() const;
    // The distance read-out at the cursor ("%g ft" or "%g m") and the window's end labels.
    std::string cursorText() const;
    std::string endText(int position) const;

    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;
    void onLButtonDown(plat::Point p) override;
    void onMouseMove(plat::Point p) override;
    void onLButtonUp(plat::Point p) override;
    // The pointer at x: the cursor or (in drag mode 1) the window moves there.
    void trackPointer(int x);
    int dragMode() const { return dragMode_; }

    void update(std::int32_t eventId) override;

private:
    void drawTraces(plat::DrawContext& dc, const plat::Rect& area, const plat::Rect& reference,
                    const plat::Rect& strip, const FdrWindow& w);

    FdrPlotModel& model_;
    const FdrPairList* pairList_ = nullptr;
    const ObservableByte* compare_ = nullptr;
    int velocity_ = 67;
    bool feet_ = true;
    int gain_ = 1;
    int dragMode_ = 0;
};

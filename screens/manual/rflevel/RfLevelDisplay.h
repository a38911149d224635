#pragma once
// The two displays of the RF level stream, shared by the manual and sequence RF level screens: the
// time graph (one level a pixel column over the last window of seconds, a red line) and the level
// bar (the peak of the last report, red from the bottom). Both read the RF level history, which the
// board's reader thread fills under its own lock, and are white with a sunken edge on the manual
// screens and a flat border on the sequence screens.

#include "core/boards/analog/RfLevelHistory.h"
#include "ui/BufferedWnd.h"

class RfLevelDisplay : public BufferedWnd {
public:
    enum class Kind { Graph, Bar };
    enum class Edge { Sunken, Flat };
    static constexpr plat::ColorRef kLevel = 0x0000FF;
    static constexpr int kMaxGraphWidth = 800;

    RfLevelDisplay(Kind kind, Edge edge, const RfLevelHistory& history) : kind_(kind), edge_(edge), history_(history) {}

    int windowSeconds() const { return windowSeconds_; }
    // True when the window changed.
    bool setWindowSeconds(int seconds);

    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;
    // A bar that is not live (its board does not answer) is drawn empty: the last report is old.
    void setLive(bool live) { live_ = live; }

    // The drawing area inside the edge: the graph's 3 pixels at the sides and 5 at top and bottom,
    // the bar's 2 on every side.
    plat::Rect area(const plat::Rect& client) const;

private:
    void drawEdge(plat::DrawContext& dc, const plat::Rect& r) const;
    void drawGraph(plat::DrawContext& dc, const plat::Rect& inner) const;
    void drawBar(plat::DrawContext& dc, const plat::Rect& inner) const;

    Kind kind_;
    Edge edge_;
    const RfLevelHistory& history_;
    int windowSeconds_ = 30;
    bool live_ = true; // UI thread
};

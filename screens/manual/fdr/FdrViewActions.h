#pragma once
// What both FDR screens do to the FDR view values and to the controls round the trace plot: the
// plot's layout with its zoom buttons and pair list, the velocity list, zoom, the range switch and the
// cursor keys. The screens repaint from the view values' notifications.

#include "passes/fdr/FdrView.h"

namespace plat {
class Button;
class ComboBox;
} // namespace plat
class FdrTracePlot;
class FdrPairList;

class FdrViewActions {
public:
    static constexpr int kFirstVelocity = 65, kLastVelocity = 73, kDefaultVelocity = 67;

    // The plot 516 pixels wide with its height less the 28-pixel top band a multiple of 8; "+" 4 pixels
    // under it left of centre, "-" right of centre; the list from 5 pixels right of the plot.
    static void layout(FdrTracePlot& plot, plat::Button& zoomIn, plat::Button& zoomOut, FdrPairList& list);
    // ".65" to ".73" with their per cent as item data, ".67" chosen.
    static void fillVelocities(plat::ComboBox& combo);
    // The chosen velocity in per cent; 0 when nothing is chosen.
    static int chosenVelocity(const plat::ComboBox& combo);

    // The window of the range shown.
    static void setWindow(const FdrWindow& w);
    static void zoomIn();
    static void zoomOut();
    static void updateZoomButtons(plat::Button& zoomIn, plat::Button& zoomOut);
    // Shows the other range with the cursor at the same distance; nothing when it is shown already.
    static void switchRange(int range);
    // A zoom or cursor key (25, 27 zoom when allowed; 26, 28 move the cursor by count); false for any
    // other key.
    static bool applyKey(int keyCode, int count);
    static bool isViewKey(int keyCode);
};

#pragma once
// What both FDR screens share round the trace plot: the plot model, the plot with its zoom buttons,
// pair list and gain slider, the velocity list, the English/Metric and Short/Long radios, and their
// rules: the layout, zoom, the range switch, the cursor keys, the commands of those controls, the
// observers the plot and its screen watch while the screen is shown. The screens repaint from the view
// values' notifications. UI thread only.

#include "passes/fdr/FdrPlotModel.h"
#include "passes/fdr/FdrView.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/RadioButton.h"
#include "screens/manual/fdr/FdrGainSlider.h"
#include "screens/manual/fdr/FdrPairList.h"
#include "screens/manual/fdr/FdrTracePlot.h"
#include "ui/GreenButton.h"

class TestScreenBase;

class FdrViewActions {
public:
    static constexpr int kFirstVelocity = 65, kLastVelocity = 73, kDefaultVelocity = 67;

    // focusPlotAfterChoice: a unit or velocity choice gives the plot the focus back.
    FdrViewActions(TestScreenBase& screen, bool focusPlotAfterChoice);

    // onInitDialog: the label fonts, the controls bound and laid out, velocity .67, feet, Short.
    void bind();
    // The view values, the trace drawing and the wire-pair selection watched by the plot; the
    // distance range and the wire map by the screen (its update hands them to onRangeChanged and
    // redrawList).
    void attachObservers();
    void detachObservers();

    // The radios and the zoom buttons after a change of the distance range.
    void onRangeChanged();
    void redraw();
    void redrawList();
    void showAllPairs(bool show);

    void zoomIn();
    void zoomOut();
    void updateZoomButtons();
    // Shows the other range with the cursor at the same distance; nothing when it is shown already.
    static void switchRange(int range);
    // A zoom or cursor key (25 "+", 26 right, 27 "-", 28 left) with its count, when the plot has the
    // focus or no other control of the view has it: the plot takes the focus; false otherwise.
    bool onKey(int keyCode, int count);
    // The zoom buttons, the units, the ranges and the velocity list; false for any other control.
    bool onCommand(int id, int code);

    // The plot 516 pixels wide with its height less the 28-pixel top band a multiple of 8; "+" 4 pixels
    // under it left of centre, "-" right of centre; the list from 5 pixels right of the plot.
    static void layout(FdrTracePlot& plot, plat::Button& zoomIn, plat::Button& zoomOut, FdrPairList& list);
    // ".65" to ".73" with their per cent as item data, ".67" chosen.
    static void fillVelocities(plat::ComboBox& combo);
    // The chosen velocity in per cent; 0 when nothing is chosen.
    static int chosenVelocity(const plat::ComboBox& combo);
    // The window of the range shown.
    static void setWindow(const FdrWindow& w);
    // A zoom or cursor key applied to the view values whatever has the focus; false for any other key.
    static bool applyKey(int keyCode, int count);
    static bool isViewKey(int keyCode);

    FdrPlotModel model;
    FdrPairList pairList{model};
    FdrTracePlot plot{model};
    plat::ComboBox velocity;
    plat::RadioButton english;
    plat::RadioButton metric;
    plat::RadioButton shortRange;
    plat::RadioButton longRange;
    FdrGainSlider gain{plot};
    GreenButton zoomInButton;
    GreenButton zoomOutButton;

private:
    bool otherControlHasFocus() const;
    void focusPlot();

    TestScreenBase& screen_;
    bool focusPlotAfterChoice_;
};

/*
 * Passes slider positions from 1 to 20 to the plot, repainting it only when its gain changed.
 */
#include "screens/manual/fdr/FdrGainSlider.h"

#include "screens/manual/fdr/FdrTracePlot.h"

void FdrGainSlider::onPositionChanged(int, int position) {
    if (position < kMin || position > kMax) return;
    if (plot_.setGain(position)) plot_.invalidate(false);
}

/*
 * Holds the run state and, while running, swaps the green button's face colors for the running
 * ones; the button repaints only when that state changes.
 */
#include "screens/sequence/base/SeqStartStopButton.h"

void SeqStartStopButton::setRunning(bool running) {
    if (running_ == running) return;
    running_ = running;
    if (exists()) invalidate(false);
}

void SeqStartStopButton::getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                                   unsigned state) const {
    GreenButton::getColors(background, top, bottom, state);
    // The base colors stay while idle, grayed or pressed.
    if (!running_ || isGrayed(state) || isPressed(state)) return;
    top = kRunningFace;
    bottom = kRunningEdge;
}

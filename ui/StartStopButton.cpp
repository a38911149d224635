/*
 * Repaints only when the running flag changes and the window exists. The red face replaces the
 * green one only while running and neither grayed nor pressed, so those states keep the green
 * look.
 */
#include "ui/StartStopButton.h"

void StartStopButton::setRunning(bool running) {
    if (running_ == running) return;
    running_ = running;
    if (exists()) invalidate(false);
}

void StartStopButton::getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                                unsigned state) const {
    GreenButton::getColors(background, top, bottom, state);
    if (!running_ || isGrayed(state) || isPressed(state)) return;
    top = kRunningFace;
    bottom = kRunningEdge;
}

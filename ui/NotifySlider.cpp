/*
 * Passes every reflected scroll to onPositionChanged and reports it as handled; the default hook
 * does nothing.
 */
#include "ui/NotifySlider.h"

bool NotifySlider::onReflectedScroll(int code, int position) {
    onPositionChanged(code, position);
    return true;
}

void NotifySlider::onPositionChanged(int, int) {}

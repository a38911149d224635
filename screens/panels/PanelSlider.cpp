/*
 * Passes every slider move except the end-of-scroll notice to the handler, with the slider's own
 * position.
 */
#include "screens/panels/PanelSlider.h"

#include "platform/gui/GuiMessages.h"

void PanelSlider::onPositionChanged(int code, int) {
    if (code == plat::SB_ENDSCROLL) return;
    if (handler_) handler_(getPos());
}

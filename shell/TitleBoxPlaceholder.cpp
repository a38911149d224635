/*
 * On every erase, fills the whole client area with kColour and reports the background as erased.
 */
#include "shell/TitleBoxPlaceholder.h"

#include "platform/gui/DrawContext.h"

bool TitleBoxPlaceholder::onEraseBackground(plat::DrawContext& dc, const plat::Rect& client) {
    dc.fillSolidRect(client, kColour);
    return true;
}

/*
 * Gives a program-class item a plain window widget, filled with the brush the dialog gives this
 * control.
 */
#include "platform/gui/CustomControl.h"

#include "platform/gui/WindowWidget.h"

namespace plat {

QWidget* CustomControl::makeWidget(QWidget* parent) {
    return new WindowWidget(this, parent);
}

bool CustomControl::onEraseBackground(DrawContext& dc, const Rect& client) {
    dc.fillSolidRect(client, queryColors().brush);
    return true;
}

} // namespace plat

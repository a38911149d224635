#pragma once
// Static text drawn by the layer, so that it takes its colours from the dialog at every paint: the
// dialog's brush behind it, and with an opaque background mode a shade only behind the text itself.

#include "platform/gui/Control.h"

namespace plat {

class StaticControl : public Control {
public:
    bool onEraseBackground(DrawContext& dc, const Rect& client) override;
    void onPaint(DrawContext& dc, const Rect& client) override;

protected:
    QWidget* makeWidget(QWidget* parent) override;
    // The text in the static's colours, font and alignment, laid out in r.
    void drawTextIn(DrawContext& dc, const Rect& r);
};

} // namespace plat

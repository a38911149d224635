#pragma once
// The placeholder of an item whose window class is the program's own: blank until a control is attached.

#include "platform/gui/Control.h"

namespace plat {

class CustomControl : public Control {
public:
    bool onEraseBackground(DrawContext& dc, const Rect& client) override;

protected:
    QWidget* makeWidget(QWidget* parent) override;
};

} // namespace plat

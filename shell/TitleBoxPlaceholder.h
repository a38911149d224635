#pragma once
// The title box until its own window lands: the pane of the current layout, filled plain.

#include "platform/gui/ColorRef.h"
#include "platform/gui/Window.h"

class TitleBoxPlaceholder : public plat::Window {
public:
    static constexpr plat::ColorRef kColour = 0x30080C; // the tab bar's dark blue

    bool onEraseBackground(plat::DrawContext& dc, const plat::Rect& client) override;
};

#pragma once
// A double-buffered window: never erased, painted through a MemDC over the client area by draw(),
// which in the base fills it black. It can be created on its own or attached to a dialog item.

#include "platform/gui/Control.h"

class BufferedWnd : public plat::Control {
public:
    virtual bool create(std::uint32_t style, const plat::Rect& rect, plat::Window* parent, int id);
    virtual void draw(plat::DrawContext& dc, const plat::Rect& rect);

    bool onEraseBackground(plat::DrawContext& dc, const plat::Rect& client) override;
    void onPaint(plat::DrawContext& dc, const plat::Rect& client) override;

protected:
    QWidget* makeWidget(QWidget* parent) override;
    // The parent dialog's background (WM_APP+2, 0).
    plat::ColorRef parentBackground() const;
};

#pragma once
// The owner-drawn push button: a face gradient cut to the button's outline over the background colour,
// and the caption centred on one line. The colour sets come from the derived buttons (getColors,
// textColor, captionFont).

#include "platform/gui/Button.h"
#include "platform/gui/GuiMessages.h"

class OwnerDrawButton : public plat::Button {
public:
    struct Colors {
        plat::ColorRef background;
        plat::ColorRef top;
        plat::ColorRef bottom;
    };

    static bool isPressed(unsigned state) { return (state & plat::ODS_SELECTED) != 0; }
    static bool isGrayed(unsigned state) { return (state & (plat::ODS_GRAYED | plat::ODS_DISABLED)) != 0; }

    void drawItem(plat::DrawContext& dc, const plat::Rect& rect, unsigned state) override;
    virtual void render(plat::DrawContext& dc, const plat::Rect& rect, unsigned state);
    virtual void drawFace(plat::DrawContext& dc, const plat::Rect& rect, unsigned state);
    // The outline into the mask; the base draws a rounded rectangle over the whole button.
    virtual void drawShape(plat::DrawContext& maskDc, const plat::Rect& rect, unsigned state);
    virtual void combine(plat::DrawContext& dc, plat::OffscreenBuffer& mask, const plat::Rect& rect,
                         unsigned state);
    virtual void drawBackground(plat::DrawContext& dc, const plat::Rect& rect, unsigned state);
    virtual void drawCaption(plat::DrawContext& dc, const plat::Rect& rect, unsigned state);
    virtual plat::ColorRef textColor(unsigned state) const = 0;
    virtual const plat::Font& captionFont() const = 0;
    const plat::Font* captionDrawFont() const override { return &captionFont(); }
    virtual void getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                           unsigned state) const = 0;
};

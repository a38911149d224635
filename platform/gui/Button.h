#pragma once
// A push button. With BS_OWNERDRAW the layer draws nothing itself: drawItem paints the whole face, with
// the device's item states (ODS_SELECTED while pressed, ODS_DISABLED, ODS_FOCUS). A click is reported
// to the dialog as BN_CLICKED; nothing is reported when code changes the button.

#include "platform/gui/Control.h"

namespace plat {

class Button : public Control {
public:
    bool isOwnerDrawn() const;
    // Owner drawing; the base draws nothing.
    virtual void drawItem(DrawContext& dc, const Rect& rect, unsigned state);
    // What a click does; the base reports BN_CLICKED to the dialog.
    virtual void onClicked();
    // The font the caption is drawn in: the item's font; owner drawing may choose its own.
    virtual const Font* captionDrawFont() const { return font(); }

protected:
    QWidget* makeWidget(QWidget* parent) override;
    void onTextChanged() override;
    void onStyleChanged() override;
};

} // namespace plat

#pragma once
// Base of the framed modal dialogs: placed on the 800 x 600 screen beside the soft input panel, and
// recorded as the active modal pop-up while it runs (nested pop-ups restore the outer one).

#include "ui/DlgBase.h"

class DlgPopup : public DlgBase {
public:
    static constexpr int kOwnKeyCode = 22;

    DlgPopup(int templateId, plat::Window* parent);

    plat::ColorRef backgroundColor() const override { return 0xFFA078; }
    plat::ColorRef textColor() const override { return 0x100020; }
    bool consumesKey(int keyCode, int flag) override;
    bool onInitDialog() override;
    int doModal() override;

    virtual void centreOnScreen(bool withSip);
    virtual void placeLeft(bool withSip);
    virtual void placeTopLeft(bool withSip);

    static DlgPopup* activePopup();
};

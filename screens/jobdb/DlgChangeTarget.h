#pragma once
// "Change Target" (169): asks whether the open sequence may be closed before the target changes. Yes
// discards the open sequence (discardOpenSequence, shared with the save-sequence prompt's Discard) and
// ends with 1; No ends with 2.

#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

class DlgChangeTarget : public DlgPopup {
public:
    explicit DlgChangeTarget(plat::Window* parent);

    // The live sequence becomes a new, empty one (identity reset, data cleared, observers told).
    static void discardOpenSequence();

    bool onInitDialog() override;
    void onOK() override;

private:
    GreenButton yes_;
    GreenButton no_;
};

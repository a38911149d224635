#pragma once
// The read-only text box that takes its colours from its dialog (WM_APP+2: background, text, brush);
// an editable one keeps the system colours. The background is opaque in both cases.

#include "platform/gui/EditControl.h"

class ColorEdit : public plat::EditControl {
public:
    void applyColors() override;
};

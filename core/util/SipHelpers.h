#pragma once
// The soft input panel as the system's dialogs use it, over the platform's panel state.
// Functions that report success return 1.

#include "platform/base/InputPanel.h"

namespace core {

// The size of the panel's rectangle.
int getSipSize(int* width, int* height);
// Makes the input method with this class id current unless it already is.
int selectInputMethod(const plat::InputPanel::Clsid& clsid);
// Moves the panel's top-left corner to (x, y), keeping its size, then shows it.
int showSipAt(int x, int y);
int hideSip();
// The panel's "on" flag.
bool isSipVisible();
// When the panel is shown: its position and true; else false.
bool getSipPosition(int* left, int* top);

} // namespace core

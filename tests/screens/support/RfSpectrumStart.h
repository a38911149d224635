#pragma once
// What the RF spectrum screens' tests, manual and sequence, start from and type.

#include "passes/rfspectrum/RfRanges.h"
#include "platform/gui/GuiMessages.h"

#include <string>

namespace screentest {

// The frequency range, window and view of an RF spectrum screen's start: 30 to 85,000 around 42,510.
inline void startRanges() {
    RfRanges& r = RfRanges::instance();
    r.frequency.setAll(30, 42510, 85000, 0);
    r.window.setAll(41999, 42510, 43022, 0);
    r.view.setAll(41999, 42510, 43022, 0);
}

// Types into an RF spectrum screen's frequency edit as the operator does.
template <class Screen> void typeFrequency(Screen& screen, const std::string& text) {
    screen.view().frequency.setWindowText("");
    for (char c : text)
        screen.view().frequency.sendMessage(plat::WM_CHAR, static_cast<plat::WParam>(c), 0);
}

} // namespace screentest

#pragma once
// Draws the soft input panel's state on the operator's screen: this machine has no panel, so a plain
// keyboard-sized block stands where it would be, shown and moved whenever the state changes.

namespace plat {

class InputPanelView {
public:
    // UI thread; called once the operator's screen exists.
    static void install();
    // Brings the block in line with the state now (UI thread).
    static void sync();
};

} // namespace plat

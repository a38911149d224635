#pragma once
// Carries the soft input panel's state (plat::InputPanel) to the platform's own input method: shown
// and hidden with it. Where the platform has no on-screen keyboard (a desktop, the offscreen
// platform) nothing is drawn, and the screen under the panel's place stays visible.

namespace plat {

class InputPanelView {
public:
    // UI thread; called once the operator's screen exists.
    static void install();
    // Brings the platform's input panel in line with the state now (UI thread).
    static void sync();
};

} // namespace plat

#pragma once
// One look on every Qt platform (offscreen, vnc, xcb...): the program chooses its widget style and
// its default font itself instead of taking whatever the platform or its theme would pick, so the
// screens draw, and clip, the same wherever they are shown.

namespace plat::HostLook {

inline constexpr const char* kStyle = "Fusion";

// Sets the style and the default font (the device's dialog font) on the running QApplication; does
// nothing without one. Called once the QApplication exists, before any window is made.
void apply();

} // namespace plat::HostLook

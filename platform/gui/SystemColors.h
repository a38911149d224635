#pragma once
// The device's system colours (COLOR_SCROLLBAR = 0 .. 26), kept as the application palette so that the
// standard controls take them. apply() sets them all; restore() goes back to the colours found at start.

#include "platform/gui/ColorRef.h"

#include <array>

namespace plat {

class SystemColors {
public:
    static constexpr int kCount = 27;
    enum Index {
        Scrollbar = 0,
        Background = 1,
        ActiveCaption = 2,
        InactiveCaption = 3,
        Menu = 4,
        WindowBg = 5,
        WindowFrame = 6,
        MenuText = 7,
        WindowText = 8,
        CaptionText = 9,
        ActiveBorder = 10,
        InactiveBorder = 11,
        AppWorkspace = 12,
        Highlight = 13,
        HighlightText = 14,
        BtnFace = 15,
        BtnShadow = 16,
        GrayText = 17,
        BtnText = 18,
        InactiveCaptionText = 19,
        BtnHighlight = 20,
        DkShadow3d = 21,
        Light3d = 22,
        InfoText = 23,
        InfoBk = 24,
        Static = 25,
        StaticText = 26,
    };

    static void apply(const std::array<ColorRef, kCount>& colours);
    static void set(int index, ColorRef colour);
    static ColorRef get(int index);
    static void restore();
};

} // namespace plat

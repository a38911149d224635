#pragma once
// The one set of fonts every window uses, made once at start-up: "Tahoma" in 16 sizes, each normal
// then bold, and "Courier New" in 4 sizes, with bitmap resource 135. A font asked for before create()
// is the null font.

#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"

#include <array>

class AppFonts {
public:
    static constexpr std::array<int, 16> kTahomaPoints{7,  8,  9,  10, 11, 12, 14, 16,
                                                       18, 20, 22, 24, 28, 30, 32, 36};
    static constexpr std::array<int, 4> kCourierPoints{32, 28, 24, 20};
    static constexpr int kFontCount = 36;
    static constexpr int kBitmapId = 135;

    static void create();
    static void release();
    static bool created();

    static const plat::Font& tahoma9Bold();
    static const plat::Font& tahoma10();
    static const plat::Font& tahoma10Bold();
    static const plat::Font& tahoma12();
    static const plat::Font& tahoma12Bold();
    static const plat::Font& tahoma14();
    static const plat::Font& tahoma14Bold();
    static const plat::Font& tahoma18Bold();
    static const plat::Font& tahoma20();
    static const plat::Font& tahoma22();
    static const plat::Font& tahoma28();
    static const plat::Font& tahoma30();
    static const plat::Font& tahoma32();
    static const plat::Bitmap& bitmap135();

    // Any font of the set by its place: Tahoma sizes normal/bold, Courier New (index 32..35). Windows
    // that need a size without an accessor (the pair strips' 8 pt) take it from here.
    static const plat::Font& tahoma(int points, bool bold);
    static const plat::Font& at(int index);
};

#include "ui/AppFonts.h"

#include <algorithm>

namespace {

struct FontSet {
    std::array<plat::Font, AppFonts::kFontCount> fonts;
    plat::Bitmap bitmap;
    bool created = false;
};

FontSet& set() {
    static FontSet s;
    return s;
}

} // namespace

void AppFonts::create() {
    FontSet& s = set();
    std::size_t i = 0;
    for (int pt : kTahomaPoints) {
        s.fonts[i++] = plat::Font::create("Tahoma", pt, 400);
        s.fonts[i++] = plat::Font::create("Tahoma", pt, 700);
    }
    for (int pt : kCourierPoints)
        s.fonts[i++] = plat::Font::create("Courier New", pt, 400);
    s.bitmap = plat::Bitmap::load(kBitmapId);
    s.created = true;
}

void AppFonts::release() {
    FontSet& s = set();
    s.fonts.fill(plat::Font());
    s.bitmap = plat::Bitmap();
    s.created = false;
}

bool AppFonts::created() {
    return set().created;
}

const plat::Font& AppFonts::at(int index) {
    static const plat::Font null;
    return (index >= 0 && index < kFontCount) ? set().fonts[static_cast<std::size_t>(index)] : null;
}

const plat::Font& AppFonts::tahoma(int points, bool bold) {
    const auto it = std::find(kTahomaPoints.begin(), kTahomaPoints.end(), points);
    const int index =
        it == kTahomaPoints.end() ? -1 : static_cast<int>(it - kTahomaPoints.begin()) * 2 + (bold ? 1 : 0);
    return at(index);
}

const plat::Font& AppFonts::tahoma9Bold() {
    return tahoma(9, true);
}
const plat::Font& AppFonts::tahoma10() {
    return tahoma(10, false);
}
const plat::Font& AppFonts::tahoma10Bold() {
    return tahoma(10, true);
}
const plat::Font& AppFonts::tahoma12() {
    return tahoma(12, false);
}
const plat::Font& AppFonts::tahoma12Bold() {
    return tahoma(12, true);
}
const plat::Font& AppFonts::tahoma14() {
    return tahoma(14, false);
}
const plat::Font& AppFonts::tahoma14Bold() {
    return tahoma(14, true);
}
const plat::Font& AppFonts::tahoma18Bold() {
    return tahoma(18, true);
}
const plat::Font& AppFonts::tahoma20() {
    return tahoma(20, false);
}
const plat::Font& AppFonts::tahoma22() {
    return tahoma(22, false);
}
const plat::Font& AppFonts::tahoma28() {
    return tahoma(28, false);
}
const plat::Font& AppFonts::tahoma30() {
    return tahoma(30, false);
}
const plat::Font& AppFonts::tahoma32() {
    return tahoma(32, false);
}
const plat::Bitmap& AppFonts::bitmap135() {
    return set().bitmap;
}

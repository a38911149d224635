/*
 * Keeps the system colours in one static array, starting from a built-in scheme. After each change
 * it copies selected entries into the application palette, so standard Qt widgets draw with them.
 * get reads the array directly, while set and apply write it and then re-sync the palette.
 */
#include "platform/gui/SystemColors.h"

#include <QApplication>
#include <QPalette>

namespace plat {

namespace {

// The device's default scheme, used until colours are applied.
std::array<ColorRef, SystemColors::kCount> defaults() {
    return {0xC8D0D4, 0x808000, 0x800000, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
            0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x800000, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080,
            0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF, 0xC8D0D4, 0x000000};
}

std::array<ColorRef, SystemColors::kCount>& current() {
    // A function-local static, filled from defaults on first use, so colours can be read before
    // anything is applied.
    static std::array<ColorRef, SystemColors::kCount> colours = defaults();
    return colours;
}

void toPalette() {
    // Without a QApplication, the colours are still stored, but no palette is set.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const auto& c = current();
    QPalette pal = QApplication::palette();
    // Setting a role without a colour group sets it in every group.
    auto setBoth = [&](QPalette::ColorRole role, int index) { pal.setColor(role, toQColor(c[index])); };
    setBoth(QPalette::Window, SystemColors::BtnFace);
    setBoth(QPalette::WindowText, SystemColors::WindowText);
    setBoth(QPalette::Base, SystemColors::WindowBg);
    setBoth(QPalette::Text, SystemColors::WindowText);
    setBoth(QPalette::Button, SystemColors::BtnFace);
    setBoth(QPalette::ButtonText, SystemColors::BtnText);
    setBoth(QPalette::Highlight, SystemColors::Highlight);
    setBoth(QPalette::HighlightedText, SystemColors::HighlightText);
    setBoth(QPalette::Light, SystemColors::BtnHighlight);
    setBoth(QPalette::Midlight, SystemColors::Light3d);
    setBoth(QPalette::Mid, SystemColors::BtnShadow);
    // Mid and Dark both take the button shadow colour.
    setBoth(QPalette::Dark, SystemColors::BtnShadow);
    setBoth(QPalette::Shadow, SystemColors::DkShadow3d);
    setBoth(QPalette::ToolTipBase, SystemColors::InfoBk);
    setBoth(QPalette::ToolTipText, SystemColors::InfoText);
    // These Disabled-group overrides must follow the setBoth calls, which would otherwise
    // overwrite them, so disabled text uses GrayText.
    pal.setColor(QPalette::Disabled, QPalette::Text, toQColor(c[SystemColors::GrayText]));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, toQColor(c[SystemColors::GrayText]));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, toQColor(c[SystemColors::GrayText]));
    // Replacing the application palette reaches every widget that uses the default palette.
    QApplication::setPalette(pal);
}

} // namespace

void SystemColors::apply(const std::array<ColorRef, kCount>& colours) {
    current() = colours;
    toPalette();
}

void SystemColors::set(int index, ColorRef colour) {
    // An index outside 0 .. kCount - 1 is ignored and leaves the palette untouched.
    if (index < 0 || index >= kCount) return;
    current()[static_cast<std::size_t>(index)] = colour;
    toPalette();
}

ColorRef SystemColors::get(int index) {
    // Reading an out-of-range index yields 0 rather than failing.
    return (index < 0 || index >= kCount) ? 0 : current()[static_cast<std::size_t>(index)];
}

void SystemColors::restore() {
    // Goes back to the scheme from defaults and re-syncs the palette through apply.
    apply(defaults());
}

} // namespace plat

/*
 * Keeps the last usable DMM field as a wide string and paints it as nine equal boxes, one
 * character each. takeReading and clearField change the field and repaint only when it really
 * changes. fieldText and draw both turn characters into UTF-8 through the local utf8 helper. draw
 * reads the parent's background each time, so the boxes follow the dialog colour.
 */
#include "screens/manual/dmm/DmmReadingDisplay.h"

#include "core/codecs/DmmFormat.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"

namespace {
// Encodes one character as UTF-8 in one, two or three bytes chosen by its code point; for example
// 0xE9 becomes 0xC3 0xA9.
std::string utf8(wchar_t c) {
    std::string out;
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}
} // namespace

bool DmmReadingDisplay::takeReading(const DmmReading& reading) {
    // A pending or failed reading leaves the last good field on screen.
    if ((reading.flags & (dmm::kPending | dmm::kError)) != 0) return false;
    std::wstring next = formatDmmField(reading);
    // Equal text means no repaint and a false result, so callers can tell real changes.
    if (next == field_) return false;
    field_ = std::move(next);
    // Before the window exists only the field is kept; the first paint shows it.
    if (exists()) invalidate(false);
    return true;
}

void DmmReadingDisplay::clearField() {
    if (field_.empty()) return;
    field_.clear();
    if (exists()) invalidate(false);
}

std::string DmmReadingDisplay::fieldText() const {
    std::string out;
    for (wchar_t c : field_)
        out += utf8(c);
    return out;
}

plat::ColorRef DmmReadingDisplay::boxColour(plat::ColorRef background) {
    // Integer arithmetic truncates each channel: 192 becomes 182 (192 * 95 = 18240, / 100 = 182).
    return plat::rgb(plat::redOf(background) * 95 / 100, plat::greenOf(background) * 95 / 100,
                     plat::blueOf(background) * 95 / 100);
}

void DmmReadingDisplay::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    const plat::ColorRef background = parentBackground();
    dc.fillSolidRect(rect, background);
    // Leftover pixels from the division stay background at the right: 275 wide gives boxes of 30
    // and 5 spare pixels.
    const int width = rect.width() / kBoxes;
    // Boxes of 8 pixels or less get no gap, so they keep their full width.
    const int gap = width > 8 ? 2 : 0;
    dc.setBkMode(plat::BkMode::Transparent);
    for (int i = 0; i < kBoxes; ++i) {
        const plat::Rect box{rect.left + i * width + gap / 2, rect.top, rect.left + (i + 1) * width - gap / 2,
                             rect.bottom};
        dc.fillSolidRect(box, boxColour(background));
        // Positions past the end of the field count as blanks and get an empty box.
        const wchar_t c = i < static_cast<int>(field_.size()) ? field_[static_cast<std::size_t>(i)] : L' ';
        if (c == L' ') continue;
        // Boxes 1 to 6 hold the digits in the large font; a decimal point there keeps the small
        // text colour.
        const bool digitBox = i >= 1 && i <= 6;
        dc.setFont(digitBox ? &AppFonts::tahoma30() : &AppFonts::tahoma22());
        dc.setTextColor(digitBox && c != L'.' ? kDigitText : kSmallText);
        dc.drawText(utf8(c), box, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
}

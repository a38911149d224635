#pragma once
// The DMM screen's large reading: the nine characters of formatDmmField in equal boxes (sign, six
// digits, prefix, unit), the boxes a shade darker than the dialog. It keeps the last field: a reading
// replaces it only when it carries a value and is not marked (flags bit 2).

#include "core/codecs/DmmReading.h"
#include "ui/BufferedWnd.h"

#include <string>

class DmmReadingDisplay : public BufferedWnd {
public:
    static constexpr int kBoxes = 9;
    static constexpr plat::ColorRef kSmallText = 0x404040; // sign, prefix, unit and the point
    static constexpr plat::ColorRef kDigitText = 0x000000;

    // Takes the reading's field when it has a value; true when the field changed.
    bool takeReading(const DmmReading& reading);
    void clearField();
    const std::wstring& field() const { return field_; }
    // The field as UTF-8 text.
    std::string fieldText() const;
    // Each byte of the colour times 95 %.
    static plat::ColorRef boxColour(plat::ColorRef background);

    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;

private:
    std::wstring field_;
};

#pragma once
// Whether the texts of a dialog fit their boxes: each visible static text, button, check box and radio
// button measured in the font it is drawn with, wrapped where the control wraps, against its box; and
// static texts whose drawn lines run into each other or over a button. UI thread, on a dialog whose window exists.

#include "platform/gui/Geometry.h"

#include <string>
#include <vector>

namespace plat {

class Dialog;

struct TextMisfit {
    int templateId = 0;
    int id = 0;
    std::string text;
    Rect box;            // the control, dialog client coordinates
    int neededWidth = 0; // what the text takes, in pixels
    int neededHeight = 0;
    bool overlaps = false; // the text runs into another static's text or a button: overlapsId
    int overlapsId = 0;
};

class TextFit {
public:
    static std::vector<TextMisfit> check(const Dialog& dialog);
    // "dialog 163 item 1343 "text": needs 320 x 16 in 300 x 13", or "... runs into item N".
    static std::string describe(const TextMisfit& misfit);
};

} // namespace plat

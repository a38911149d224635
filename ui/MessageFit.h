#pragma once
// A message box fitted to its whole text. The text static widens to the message's widest line (by
// kMaxGrowth pixels at most, and never past the screen), the text wraps at word boundaries (a word
// wider than the box, such as a long file name, where the box ends), and the box
// grows downwards until every line shows, up to the screen less a margin; a text taller than that
// scrolls in the largest box. A grown box is centred on the screen; the buttons keep their place
// below the text and their centre.

#include "platform/gui/Geometry.h"

#include <initializer_list>
#include <string>

namespace plat {
class Dialog;
class Font;
class Window;
} // namespace plat

class MessageText;

class MessageFit {
public:
    static constexpr int kMaxGrowth = 400;
    static constexpr int kTextMargin = 20;
    static constexpr int kScreenMargin = 10;

    // The width the text needs on one line per line break: its widest line in the font, plus the margin.
    static int neededWidth(const std::string& text, const plat::Font& font);
    // The height of the text wrapped at the width; `fits` false when a word is wider than the width.
    static int wrappedHeight(const std::string& text, const plat::Font& font, int width, bool& fits);

    // The text with a line break inside every word wider than the width, where the width ends.
    static std::string breakLongWords(const std::string& text, const plat::Font& font, int width);

    // Fits the dialog around the text static (already holding the text and font) and the buttons under
    // it. `narrow`: a short text narrows the static around its centre (the box keeps its size);
    // otherwise a text that shows whole in the static as it stands leaves the box untouched.
    // A word wider than the widest box is broken over lines in the static. False when even the largest
    // box cannot show the whole text at once (more lines than the screen holds): it scrolls there.
    static bool apply(plat::Dialog& dialog, MessageText& text, const plat::Font& font,
                      std::initializer_list<plat::Window*> buttons, bool narrow);
};

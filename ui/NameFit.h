#pragma once
// One line of text that holds names the operator typed (a location, a target), fitted to the width of
// its box. The names have no length limit, so the line takes the first of its fonts (largest first)
// that holds it whole; when even the smallest does not, the names are shortened in that font, each
// ending in an ellipsis, the longest cut first, until the line fits. The words around the names stay.

#include <functional>
#include <string>
#include <vector>

namespace plat {
class Font;
} // namespace plat

class NameFit {
public:
    // The line around the names as they are given (whole or shortened).
    using Compose = std::function<std::string(const std::vector<std::string>& names)>;

    struct Line {
        const plat::Font* font = nullptr;
        std::string text;
    };

    static Line fit(const Compose& compose, const std::vector<std::string>& names,
                    const std::vector<const plat::Font*>& fonts, int width);

    // The width of the text on one line in the font, in pixels.
    static int width(const std::string& text, const plat::Font& font);
    // The text itself when it fits the width; else its start and an ellipsis within the width.
    static std::string elided(const std::string& text, const plat::Font& font, int width);
};

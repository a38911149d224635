#include "ui/NameFit.h"

#include "platform/gui/Font.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace {

QString toQ(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Every name cut to at most `cap` pixels.
std::vector<std::string> capped(const std::vector<std::string>& names, const plat::Font& font, int cap) {
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const std::string& n : names)
        out.push_back(NameFit::elided(n, font, cap));
    return out;
}

} // namespace

int NameFit::width(const std::string& text, const plat::Font& font) {
    return QFontMetrics(font.qfont()).horizontalAdvance(toQ(text));
}

std::string NameFit::elided(const std::string& text, const plat::Font& font, int width) {
    const QFontMetrics metrics(font.qfont());
    const QString s = toQ(text);
    if (metrics.horizontalAdvance(s) <= width) return text;
    const QString cut = metrics.elidedText(s, Qt::ElideRight, std::max(width, 0));
    // Too narrow for a letter and the ellipsis: the ellipsis alone still says a name was there.
    return cut.isEmpty() ? std::string("\u2026") : cut.toStdString();
}

NameFit::Line NameFit::fit(const Compose& compose, const std::vector<std::string>& names,
                           const std::vector<const plat::Font*>& fonts, int width) {
    const std::string whole = compose(names);
    if (fonts.empty()) return {nullptr, whole};
    for (const plat::Font* font : fonts)
        if (NameFit::width(whole, *font) <= width) return {font, whole};
    const plat::Font& smallest = *fonts.back();
    // The widest cap on every name that still lets the line fit: names narrower than it stay whole.
    int widest = 0;
    for (const std::string& n : names)
        widest = std::max(widest, NameFit::width(n, smallest));
    int low = 0, high = widest;
    while (low < high) {
        const int cap = (low + high + 1) / 2;
        if (NameFit::width(compose(capped(names, smallest, cap)), smallest) <= width)
            low = cap;
        else
            high = cap - 1;
    }
    return {&smallest, compose(capped(names, smallest, low))};
}

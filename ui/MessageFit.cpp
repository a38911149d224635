#include "ui/MessageFit.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"
#include "ui/MessageText.h"

#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

// Line breaks as the messages write them ("\r\n") and as they are measured ("\n").
QString plainLines(const std::string& text) {
    return QString::fromStdString(text).remove(QLatin1Char('\r'));
}

} // namespace

std::string MessageFit::breakLongWords(const std::string& text, const plat::Font& font, int width) {
    const QFontMetrics metrics(font.qfont());
    const QString all = plainLines(text);
    QString out;
    QString word;
    const auto flush = [&] {
        QString chunk;
        for (const QChar c : word) {
            if (!chunk.isEmpty() && metrics.horizontalAdvance(chunk + c) > width) {
                out += chunk + QLatin1Char('\n');
                chunk.clear();
            }
            chunk += c;
        }
        out += chunk;
        word.clear();
    };
    for (const QChar c : all) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\n')) {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    flush();
    return out.toStdString();
}

int MessageFit::neededWidth(const std::string& text, const plat::Font& font) {
    const QFontMetrics metrics(font.qfont());
    // Measured line by line: a line break must not count as glyphs and widen the box.
    int widest = 0;
    for (const QString& line : plainLines(text).split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest + kTextMargin;
}

int MessageFit::wrappedHeight(const std::string& text, const plat::Font& font, int width, bool& fits) {
    const QFontMetrics metrics(font.qfont());
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap | Qt::AlignHCenter,
                                              plainLines(text));
    fits = bounds.width() <= width;
    return bounds.height();
}

bool MessageFit::apply(plat::Dialog& dialog, MessageText& text, const plat::Font& font,
                       std::initializer_list<plat::Window*> buttons, bool narrow) {
    const std::string message = text.windowText();
    const plat::Rect s = text.windowRect();
    const plat::Rect w = dialog.windowRect();
    const int chromeWidth = w.width() - s.width();
    const int chromeHeight = w.height() - s.height();
    const int widest = std::min(s.width() + kMaxGrowth, plat::Surface::kWidth - 2 * kScreenMargin - chromeWidth);
    const int tallest = plat::Surface::kHeight - 2 * kScreenMargin - chromeHeight;

    const int needed = neededWidth(message, font);
    int width = std::min(needed, widest);
    if (!narrow) {
        // A text that already shows whole in the template's static leaves the box as it is.
        bool inTemplate = false;
        if (wrappedHeight(message, font, s.width() - kTextMargin / 2, inTemplate) + kTextMargin / 2 <= s.height() &&
            inTemplate)
            return true;
        width = std::max(width, s.width());
    }
    // The text is laid out inside the margin, as the static draws it. A word wider than the widest box
    // (a long file name) is broken where the box ends.
    bool fits = true;
    int lines = wrappedHeight(message, font, width - kTextMargin / 2, fits);
    if (!fits) {
        width = widest;
        const std::string broken = breakLongWords(message, font, width - kTextMargin / 2);
        text.setWindowText(broken);
        lines = wrappedHeight(broken, font, width - kTextMargin / 2, fits);
    }
    // Taller than the largest box: the text scrolls in it, laid out beside the scroll bar.
    int scrollHeight = 0;
    if (lines + kTextMargin / 2 > tallest) {
        width = widest;
        const int layout = width - kTextMargin / 2 - MessageText::kBarWidth;
        const std::string broken = breakLongWords(message, font, layout);
        text.setWindowText(broken);
        lines = wrappedHeight(broken, font, layout, fits);
        scrollHeight = lines + kTextMargin / 2;
    }
    const int height = std::min(std::max(s.height(), lines + kTextMargin / 2), tallest);

    // Narrowed: the static shrinks around its centre and the box stays as it is.
    const int grownWidth = std::max(0, width - s.width());
    const int grownHeight = height - s.height();
    const int left = width < s.width() ? s.left + (s.width() - width) / 2 : s.left;
    const plat::Rect placed = plat::Rect::fromXywh(left, s.top, width, height);
    text.moveWindow(placed);
    text.setTextHeight(scrollHeight);
    const bool whole = scrollHeight == 0;
    for (plat::Window* b : buttons)
        if (b) b->moveWindow(b->windowRect().offset(grownWidth / 2, grownHeight));
    if (grownWidth == 0 && grownHeight == 0) return whole;
    if (QWidget* c = dialog.clientWidget()) c->resize(c->width() + grownWidth, c->height() + grownHeight);
    const int boxWidth = w.width() + grownWidth;
    const int boxHeight = w.height() + grownHeight;
    dialog.setWindowPos((plat::Surface::kWidth - boxWidth) / 2, (plat::Surface::kHeight - boxHeight) / 2, boxWidth,
                        boxHeight, plat::SWP_SHOWWINDOW);
    return whole;
}

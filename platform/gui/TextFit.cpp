#include "platform/gui/TextFit.h"

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "platform/gui/GuiMessages.h"

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace plat {

namespace {

// The control's text as it is drawn: wrapped statics grow downwards from the top of the box.
struct Measured {
    bool measured = false;
    QRect text; // in the control's own coordinates
};

// Trailing line breaks and blanks draw nothing, so they take no room.
QString textOf(const Control& c) {
    QString s = QString::fromUtf8(c.windowText().data(), static_cast<int>(c.windowText().size()));
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

QFont fontOf(const Control& c, bool drawnByLayer) {
    if (c.font() && !c.font()->isNull()) return c.font()->qfont();
    return drawnByLayer ? Font::dialogDefault().qfont() : c.widget()->font();
}

// A text's bounding rectangle with its height made whole lines of the font (Qt's rectangle may add a
// pixel), placed as the alignment places it in the box.
QRect lines(const QFontMetrics& fm, const QRect& box, int flags, const QString& s) {
    QRect r = fm.boundingRect(box, flags, s);
    const int count = std::max(1, (r.height() + fm.lineSpacing() / 2) / fm.lineSpacing());
    const int height = count * fm.height();
    const int top = flags & Qt::AlignVCenter ? box.top() + (box.height() - height) / 2 : r.top();
    return QRect(r.left(), top, r.width(), height);
}

Measured measure(const Control& c) {
    const QString s = textOf(c);
    if (s.trimmed().isEmpty()) return {};
    const QRect box(0, 0, c.widget()->width(), c.widget()->height());
    const std::uint32_t style = c.style();
    if (c.kind() == ItemKind::Static) {
        const std::uint32_t type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) return {}; // pictures and frames
        const QFontMetrics fm(fontOf(c, true));
        const int align = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        if (style & SS_CENTERIMAGE)
            return {true, lines(fm, box, align | Qt::AlignVCenter | Qt::TextSingleLine, s)};
        return {true, lines(fm, box, align | Qt::AlignTop | Qt::TextWordWrap, s)};
    }
    if (c.kind() != ItemKind::Button) return {};
    const std::uint32_t type = style & BS_TYPEMASK;
    const auto* button = dynamic_cast<const Button*>(&c);
    const bool ownerDrawn = button && button->isOwnerDrawn();
    const Font* drawn = button ? button->captionDrawFont() : nullptr;
    const QFontMetrics fm(drawn && !drawn->isNull() ? drawn->qfont() : fontOf(c, ownerDrawn));
    QRect need = lines(fm, box, Qt::AlignCenter, s);
    if (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON || type == 2 || type == 4 || type == 5 || type == 6) {
        // The indicator and its gap come before the text.
        const QStyle* st = c.widget()->style();
        const bool radio = type == BS_AUTORADIOBUTTON || type == 4;
        const int indicator = st->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth) +
                              st->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing);
        need = QRect(0, (box.height() - need.height()) / 2, indicator + need.width(), need.height());
    } else if (type == 7) {
        return {}; // a group box's title sits on its frame
    } else {
        // A face needs a pixel of frame and one of air on each side.
        need.adjust(-2, 0, 2, 0);
    }
    return {true, need};
}

} // namespace

std::vector<TextMisfit> TextFit::check(const Dialog& dialog) {
    std::vector<TextMisfit> out;
    const QWidget* client = dialog.clientWidget();
    if (!client) return out;
    struct Drawn {
        int id;
        QRect text; // client coordinates
        QRect box;
    };
    std::vector<Drawn> statics;
    std::vector<Drawn> buttons; // their whole boxes: a text drawn over a button hides it
    // Items that share an id (unnamed labels) are reached as the last of them.
    std::vector<int> ids;
    for (int id : dialog.itemIds())
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    for (int id : ids) {
        const Control* c = dialog.item(id);
        if (!c || !c->widget() || !c->widget()->isVisibleTo(client)) continue;
        if (c->kind() == ItemKind::Button) {
            const QRect box(c->widget()->mapTo(client, QPoint(0, 0)), c->widget()->size());
            buttons.push_back({id, box, box});
        }
    }
    for (int id : ids) {
        const Control* c = dialog.item(id);
        if (!c || !c->widget() || !c->widget()->isVisibleTo(client)) continue;
        const Measured m = measure(*c);
        if (!m.measured) continue;
        const QWidget* w = c->widget();
        const QRect box(0, 0, w->width(), w->height());
        const QPoint at = w->mapTo(client, QPoint(0, 0));
        TextMisfit misfit{dialog.templateId(), id, c->windowText(), Rect::fromXywh(at.x(), at.y(), box.width(), box.height()),
                          m.text.width(), m.text.height(), false, 0};
        if (!box.contains(m.text)) out.push_back(misfit);
        if (c->kind() != ItemKind::Static) continue;
        const QRect drawn = m.text.intersected(box).translated(at);
        const QRect placed = box.translated(at);
        // A notice whose box covers others (or lies inside one) is a panel over them, not a clash.
        for (const std::vector<Drawn>* others : {&statics, &buttons})
            for (const Drawn& d : *others)
                if (d.text.intersects(drawn) && !placed.contains(d.box) && !d.box.contains(placed)) {
                    misfit.overlaps = true;
                    misfit.overlapsId = d.id;
                    out.push_back(misfit);
                }
        statics.push_back({id, drawn, placed});
    }
    return out;
}

std::string TextFit::describe(const TextMisfit& m) {
    char tail[96];
    if (m.overlaps)
        std::snprintf(tail, sizeof tail, "runs into item %d", m.overlapsId);
    else
        std::snprintf(tail, sizeof tail, "needs %d x %d in %d x %d", m.neededWidth, m.neededHeight, m.box.width(),
                      m.box.height());
    return "dialog " + std::to_string(m.templateId) + " item " + std::to_string(m.id) + " \"" + m.text + "\": " + tail;
}

} // namespace plat

/*
 * Shows a PopupMenu as a stack of MenuPanel widgets on the surface widget, one per open level, and
 * runs a nested QEventLoop until an entry is chosen or the menu is dismissed. track() builds a
 * Tracker, which opens the root level, places each level with placeLevel and filters the
 * application's mouse presses and releases so that a tap outside the levels dismisses. Panels hand
 * their presses, releases and keys to the Tracker. The Tracker moves the highlight, opens or
 * closes sub-menu levels and calls finish with the chosen id, which ends the loop. The active
 * tracker and a count of tracks live in file-level globals that other code can query.
 */
#include "platform/gui/PopupMenu.h"

#include "platform/gui/ColorRef.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/EtchedCaption.h"
#include "platform/gui/Font.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/Window.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace plat {

namespace {

// The innermost running tracker; track() saves the previous value and restores it, so nested
// tracks unwind in order.
MenuTracker* g_active = nullptr;

const Font& menuFont(const PopupMenu& m) {
    // A menu with no font, or a null one, uses the dialog default; panels both measure and paint
    // with this choice, so sizes match the drawn text.
    return m.font() && !m.font()->isNull() ? *m.font() : Font::dialogDefault();
}

std::pair<std::string, std::string> splitAccel(const std::string& text) {
    // Only the first tab splits: Open, tab, Ctrl+O gives label Open and accelerator Ctrl+O; text
    // without a tab gives an empty accelerator.
    const auto tab = text.find('\t');
    return tab == std::string::npos ? std::pair{text, std::string()}
                                    : std::pair{text.substr(0, tab), text.substr(tab + 1)};
}

bool overlap(const Rect& a, const Rect& b) {
    // Strict tests, so rects that only touch edges do not overlap, and an empty rect overlaps
    // nothing, leaving the asked place alone.
    return !a.isEmpty() && !b.isEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

// A level's place: the asked one kept on the screen; where that covers what the level drops from (a
// menu's tab, a sub-menu's parent), the side of it that has room: a sub-menu right of its parent, else
// left; a menu above its tab when it opens upwards, else below, else the other way.
Rect placeLevel(int x, int y, QSize size, bool bottomAlign, const Rect& from, bool sideways) {
    const int w = size.width(), h = size.height();
    const auto kept = [w, h](int left, int top) {
        return Rect::fromXywh(std::clamp(left, 0, std::max(0, Surface::kWidth - w)),
                              std::clamp(top, 0, std::max(0, Surface::kHeight - h)), w, h);
    };
    // With bottomAlign, y is the bottom edge: a 120-high level asked at y 400 gets top 280 before
    // clamping.
    const Rect asked = kept(x, bottomAlign ? y - h : y);
    if (!overlap(asked, from)) return asked;
    if (sideways) {
        // Right of the parent first, then left, keeping the asked top: a 150-wide level beside a
        // parent whose right edge is 300 goes to x 300 when 450 fits the surface width.
        if (from.right + w <= Surface::kWidth) return kept(from.right, asked.top);
        if (from.left - w >= 0) return kept(from.left - w, asked.top);
        return asked;
    }
    const bool roomAbove = from.top - h >= 0, roomBelow = from.bottom + h <= Surface::kHeight;
    // An upward menu goes above its tab when there is room; a downward one goes above only when
    // there is no room below.
    if (roomAbove && (bottomAlign || !roomBelow)) return kept(asked.left, from.top - h);
    if (roomBelow) return kept(asked.left, from.bottom);
    return asked;
}

class Tracker;

class MenuPanel : public QWidget {
public:
    MenuPanel(Tracker* tracker, PopupMenu* menu, QWidget* parent);
    PopupMenu* menu() const { return menu_; }
    int hot() const { return hot_; }
    void setHot(int i) {
        hot_ = i;
        update();
    }
    int rowHeight() const;
    int separatorHeight() const { return 8; }
    int itemTop(int index) const;
    int itemAt(int y) const;
    QSize wanted() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Tracker* tracker_;
    PopupMenu* menu_;
    int hot_ = -1;
};

// Owns the panels of one track in levels_, one per open level, and implements MenuTracker for
// outside queries and keys. As a QObject it filters the application's mouse events while the menu
// is up.
class Tracker : public MenuTracker, public QObject {
public:
    Tracker(PopupMenu& root, int x, int y, unsigned flags, const Rect& from) {
        open(&root, x, y, (flags & PopupMenu::TPM_BOTTOMALIGN) != 0, from, false);
        qApp->installEventFilter(this);
    }
    ~Tracker() override {
        qApp->removeEventFilter(this);
        for (auto& p : levels_)
            delete p.data();
    }

    void open(PopupMenu* menu, int x, int y, bool bottomAlign, const Rect& from, bool sideways) {
        auto* panel = new MenuPanel(this, menu, Surface::widget());
        const Rect at = placeLevel(x, y, panel->wanted(), bottomAlign, from, sideways);
        panel->setGeometry(at.left, at.top, at.width(), at.height());
        panel->show();
        panel->raise();
        panel->setFocus();
        levels_.emplace_back(panel);
    }

    void closeInnermost() {
        if (levels_.empty()) return;
        delete levels_.back().data();
        levels_.pop_back();
        // Closing the last level ends the track as a dismissal with id 0; otherwise focus returns
        // to the parent level so keys reach it.
        if (levels_.empty())
            finish(0);
        else
            levels_.back()->setFocus();
    }

    void closeAbove(MenuPanel* panel) {
        // Pops from the innermost level down to, but not including, panel; a panel not in levels_
        // closes every level.
        while (!levels_.empty() && levels_.back().data() != panel) {
            delete levels_.back().data();
            levels_.pop_back();
        }
    }

    void activate(MenuPanel* panel, int index) {
        // Choosing at one level first closes every deeper sub-menu, so no stale sub-menu stays
        // open.
        closeAbove(panel);
        const auto& items = panel->menu()->items();
        if (index < 0 || index >= static_cast<int>(items.size())) return;
        const PopupMenu::Item& it = items[static_cast<std::size_t>(index)];
        panel->setHot(index);
        // The highlight still moves onto a separator or disabled entry; nothing more happens.
        if (it.separator || !it.enabled) return;
        if (it.sub) {
            const QRect g = panel->geometry();
            open(it.sub, g.right() + 1, g.top() + panel->itemTop(index), false,
                 Rect::fromXywh(g.x(), g.y(), g.width(), g.height()), true);
            // The new level starts on its first enabled non-separator entry, or -1 when it has
            // none.
            levels_.back()->setHot(firstSelectable(it.sub, 0, 1));
            return;
        }
        finish(it.id);
    }

    static int firstSelectable(PopupMenu* m, int from, int step) {
        const int n = static_cast<int>(m->items().size());
        // Walks at most n entries from from in direction step, wrapping: with 5 entries, from 4
        // step 1 visits 4, 0, 1, 2, 3. An empty menu gives -1.
        for (int k = 0, i = from; k < n; ++k, i = (i + step + n) % n) {
            const auto& it = m->items()[static_cast<std::size_t>(i)];
            if (!it.separator && it.enabled) return i;
        }
        return -1;
    }

    void key(int qtKey) override {
        if (levels_.empty()) return;
        MenuPanel* p = levels_.back().data();
        const int n = static_cast<int>(p->menu()->items().size());
        switch (qtKey) {
        case Qt::Key_Down:
            // Starts after the highlight, wrapping: with 4 entries, hot -1 gives (-1+1+4)%4 = 0
            // and hot 3 gives 0; max avoids dividing by zero when n is 0.
            p->setHot(firstSelectable(p->menu(), (p->hot() + 1 + n) % std::max(n, 1), 1));
            break;
        case Qt::Key_Up:
            // In a menu with nothing chosen yet, Up starts from the last entry.
            p->setHot(
                firstSelectable(p->menu(), p->hot() < 0 ? n - 1 : (p->hot() - 1 + n) % std::max(n, 1), -1));
            break;
        case Qt::Key_Right:
            if (p->hot() >= 0 && p->menu()->items()[static_cast<std::size_t>(p->hot())].sub)
                activate(p, p->hot());
            break;
        case Qt::Key_Left:
            // Left never closes the root level; Escape does, which dismisses the whole menu.
            if (levels_.size() > 1) closeInnermost();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            activate(p, p->hot());
            break;
        case Qt::Key_Escape:
            closeInnermost();
            break;
        default:
            break;
        }
    }

    void cancel() override { finish(0); }
    int openLevels() const override { return static_cast<int>(levels_.size()); }

    int run() {
        // finish exits the loop through loop_, which is cleared before the local loop goes away.
        if (!done_) {
            QEventLoop loop;
            loop_ = &loop;
            loop.exec();
            loop_ = nullptr;
        }
        return chosen_;
    }

    Rect itemRect(int level, int index) const override {
        if (level < 0 || level >= static_cast<int>(levels_.size()) ||
            !levels_[static_cast<std::size_t>(level)])
            return {};
        const MenuPanel& p = *levels_[static_cast<std::size_t>(level)];
        if (index < 0 || index >= static_cast<int>(p.menu()->items().size())) return {};
        const bool separator = p.menu()->items()[static_cast<std::size_t>(index)].separator;
        return Rect::fromXywh(p.x(), p.y() + p.itemTop(index), p.width(),
                              separator ? p.separatorHeight() : p.rowHeight());
    }

    // A press on an entry marks it (and opens a sub-menu at once); the release over the same entry
    // chooses it, as the system's menus do, so the release never reaches what lies under the menu.
    void pressed(MenuPanel* panel, int index) {
        pressed_ = {panel, index};
        if (index < 0) return;
        const auto& it = panel->menu()->items()[static_cast<std::size_t>(index)];
        if (it.sub) activate(panel, index);
    }
    void released(MenuPanel* panel, int index) {
        // A release counts only on the same panel and entry as the press; pressed_ is cleared
        // either way.
        const bool same = pressed_.first == panel && pressed_.second == index;
        pressed_ = {};
        if (!same || index < 0) return;
        // Sub-menu entries were opened on the press, so their release does nothing.
        if (!panel->menu()->items()[static_cast<std::size_t>(index)].sub) activate(panel, index);
    }

    bool eventFilter(QObject* obj, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        // The top-level window hears of the press first and hands it to the widget under the point:
        // only that widget tells whether the press is on the menu.
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w) return false;
        // The panel itself or anything inside it keeps its presses and releases; only its
        // double-clicks are swallowed.
        for (QWidget* p = w; p; p = p->parentWidget())
            if (dynamic_cast<MenuPanel*>(p))
                return type == QEvent::MouseButtonDblClick; // its press came first
        // A tap outside every level dismisses the menu and goes nowhere else: its press and its release.
        if (type == QEvent::MouseButtonRelease) {
            if (!dismissing_) return false; // the end of the tap that opened the menu
            cancel();
        }
        // A press or double-click outside is swallowed and arms dismissal, so the release that
        // follows cancels.
        dismissing_ = true;
        return true;
    }

private:
    void finish(int id) {
        // Only the first result counts; later picks or cancels are ignored.
        if (done_) return;
        done_ = true;
        chosen_ = id;
        for (auto& p : levels_)
            if (p) p->hide();
        if (loop_) loop_->exit();
    }

    std::vector<QPointer<MenuPanel>> levels_;
    QEventLoop* loop_ = nullptr;
    std::pair<MenuPanel*, int> pressed_{nullptr, -1};
    // Set by the first press outside the panels; until then an outside release passes through.
    bool dismissing_ = false;
    bool done_ = false;
    int chosen_ = 0;
};

MenuPanel::MenuPanel(Tracker* tracker, PopupMenu* menu, QWidget* parent)
    : QWidget(parent), tracker_(tracker), menu_(menu) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(menuFont(*menu).qfont());
}

int MenuPanel::rowHeight() const {
    return QFontMetrics(font()).height() + 8;
}

int MenuPanel::itemTop(int index) const {
    // Sums heights above index after a 2-pixel top border, rows being font height plus 8: with
    // 21-high rows, entries A, separator, B have tops 2, 23 and 31, and itemTop(3) is 52.
    int y = 2;
    for (int i = 0; i < index; ++i)
        y += menu_->items()[static_cast<std::size_t>(i)].separator ? separatorHeight() : rowHeight();
    return y;
}

int MenuPanel::itemAt(int y) const {
    for (int i = 0; i < static_cast<int>(menu_->items().size()); ++i) {
        const int h = menu_->items()[static_cast<std::size_t>(i)].separator ? separatorHeight() : rowHeight();
        const int top = itemTop(i);
        if (y >= top && y < top + h) return i;
    }
    return -1;
}

QSize MenuPanel::wanted() const {
    const QFontMetrics fm(font());
    int textW = 0;
    int accelW = 0;
    for (const auto& it : menu_->items()) {
        const auto [label, accel] = splitAccel(it.text);
        textW = std::max(textW, fm.horizontalAdvance(QString::fromStdString(label)));
        accelW = std::max(accelW, fm.horizontalAdvance(QString::fromStdString(accel)));
    }
    // A 20-pixel check column, the widest label, a 24-pixel gap plus the widest accelerator when
    // any exists, and 24 for the arrow: labels up to 100 and accelerators up to 40 give 208.
    const int w = 20 + textW + (accelW ? 24 + accelW : 0) + 24;
    return QSize(w, itemTop(static_cast<int>(menu_->items().size())) + 2);
}

void MenuPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawContext dc(p, Rect::fromXywh(0, 0, width(), height()));
    const Rect all = Rect::fromXywh(0, 0, width(), height());
    dc.fillSolidRect(all, SystemColors::get(SystemColors::Menu));
    dc.setPen(SystemColors::get(SystemColors::DkShadow3d));
    dc.setNullBrush();
    dc.rectangle(all);
    dc.setFont(&menuFont(*menu_));
    dc.setBkMode(BkMode::Transparent);
    for (int i = 0; i < static_cast<int>(menu_->items().size()); ++i) {
        const auto& it = menu_->items()[static_cast<std::size_t>(i)];
        const int top = itemTop(i);
        if (it.separator) {
            // Two lines, shadow at top+3 and highlight at top+4, form an etched rule inset 3
            // pixels each side.
            dc.setPen(SystemColors::get(SystemColors::BtnShadow));
            dc.moveTo(3, top + 3);
            dc.lineTo(width() - 3, top + 3);
            dc.setPen(SystemColors::get(SystemColors::BtnHighlight));
            dc.moveTo(3, top + 4);
            dc.lineTo(width() - 3, top + 4);
            continue;
        }
        const Rect row = Rect::fromXywh(2, top, width() - 4, rowHeight());
        // A disabled entry never shows the highlight, even when hot points at it.
        const bool hot = i == hot_ && it.enabled;
        if (hot) dc.fillSolidRect(row, SystemColors::get(SystemColors::Highlight));
        const std::pair<std::string, std::string> split = splitAccel(it.text);
        const std::string& label = split.first;
        const std::string& accel = split.second;
        const auto drawEntry = [&](ColorRef colour, int offset) {
            dc.setTextColor(colour);
            const auto at = [offset](int x, int y, int cx, int cy) {
                return Rect::fromXywh(x + offset, y + offset, cx, cy);
            };
            if (it.checked) dc.drawText("\u2713", at(4, top, 14, rowHeight()), DT_SINGLELINE | DT_VCENTER);
            dc.drawText(label, at(20, top, width() - 40, rowHeight()), DT_SINGLELINE | DT_VCENTER);
            // Right-aligned in a box ending 24 pixels short of the right edge, leaving room for
            // the sub-menu arrow.
            if (!accel.empty())
                dc.drawText(accel, at(20, top, width() - 44, rowHeight()),
                            DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
            if (it.sub)
                dc.drawText("\u25B8", at(width() - 18, top, 14, rowHeight()), DT_SINGLELINE | DT_VCENTER);
        };
        // A disabled entry is etched, as a disabled button's caption is.
        if (!it.enabled)
            EtchedCaption::drawEtched(drawEntry);
        else
            drawEntry(SystemColors::get(hot ? SystemColors::HighlightText : SystemColors::MenuText), 0);
    }
}

void MenuPanel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) tracker_->pressed(this, itemAt(e->position().toPoint().y()));
}

void MenuPanel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint at = e->position().toPoint();
    // Qt sends the release to the panel that got the press, so a release outside its rect maps to
    // -1 and chooses nothing.
    tracker_->released(this, rect().contains(at) ? itemAt(at.y()) : -1);
}

void MenuPanel::keyPressEvent(QKeyEvent* e) {
    tracker_->key(e->key());
}

} // namespace

void PopupMenu::appendItem(int id, const std::string& text, bool enabled) {
    items_.push_back({id, text, enabled, false, false, nullptr});
}

void PopupMenu::appendSeparator() {
    items_.push_back({0, {}, false, false, true, nullptr});
}

void PopupMenu::appendSubMenu(PopupMenu& sub, const std::string& text) {
    // Only a pointer to sub is kept, so sub must outlive any track of this menu; the entry's own
    // id is 0.
    items_.push_back({0, text, true, false, false, &sub});
}

void PopupMenu::enableItem(int id, bool enabled) {
    // Changes every plain entry with this id, duplicates included; separators and sub-menu entries
    // are skipped.
    for (auto& it : items_)
        if (!it.separator && !it.sub && it.id == id) it.enabled = enabled;
}

void PopupMenu::checkItem(int id, bool checked) {
    for (auto& it : items_)
        if (!it.separator && !it.sub && it.id == id) it.checked = checked;
}

MenuTracker* PopupMenu::activeTracker() {
    return g_active;
}

namespace {
unsigned g_trackCount = 0; // UI thread only
} // namespace

unsigned PopupMenu::trackCount() {
    return g_trackCount;
}

int PopupMenu::track(int x, int y, unsigned flags, Window* owner, const Rect& from) {
    // An empty menu, or no surface widget to show it on, returns 0 without counting a track.
    if (items_.empty() || !Surface::widget()) return 0;
    MenuTracker* outer = g_active;
    ++g_trackCount;
    int chosen = 0;
    {
        // The Tracker lives in this block, so its panels are gone before WM_COMMAND is sent.
        Tracker tracker(*this, x, y, flags, from);
        g_active = &tracker;
        Surface::setMenuTracked(true);
        chosen = tracker.run();
        // menuTracked stays true when an outer track resumes.
        Surface::setMenuTracked(outer != nullptr);
        g_active = outer;
    }
    // An entry with id 0 looks like a dismissal and sends nothing.
    if (chosen && owner && !(flags & TPM_RETURNCMD)) owner->windowProc(WM_COMMAND, makeWParam(chosen, 0), 0);
    return chosen;
}

} // namespace plat

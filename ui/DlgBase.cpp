/*
 * Gives every dialog shared colours, title handling and control setup. onInitDialog fixes the
 * brush and the title font. windowProc answers the children's colour queries with the background,
 * the text colour, the tagged brush or a title repaint. ctlColor paints statics transparently on
 * the brush and shades the title while the shared static compare-view query answers true.
 */
#include "ui/DlgBase.h"

#include "platform/gui/GuiMessages.h"
#include "platform/gui/SystemColors.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "ui/AppFonts.h"
#include "ui/GridList.h"

#include <mutex>

namespace {
std::function<bool()>& compareViewQuery() {
    // A function-local static, built on first use and empty until the shell installs a query.
    static std::function<bool()> query;
    return query;
}
} // namespace

DlgBase::DlgBase(int templateId, plat::Window* parent) : plat::Dialog(templateId, parent) {
    BaseTemplates::registerAll();
}

DlgBase::~DlgBase() = default;

void DlgBase::setCompareViewQuery(std::function<bool()> query) {
    compareViewQuery() = std::move(query);
}

void DlgBase::setControlFont(int id, const plat::Font& font, bool redraw) {
    if (plat::Control* c = item(id)) c->setFont(font.isNull() ? nullptr : &font, redraw);
}

void DlgBase::setControlText(int id, const std::string& text) {
    if (plat::Control* c = item(id)) c->setWindowText(text);
}

void DlgBase::setTitle(const std::string& text) {
    setControlText(kTitleId, text);
}

void DlgBase::setNamedTitle(const NameFit::Compose& compose, const std::vector<std::string>& names) {
    plat::Control* title = item(kTitleId);
    if (!title) return;
    // The fonts are passed largest first, with the title's client width to fit within.
    const NameFit::Line line = NameFit::fit(
        compose, names, {&AppFonts::tahoma12Bold(), &AppFonts::tahoma10Bold(), &AppFonts::tahoma9Bold()},
        title->clientRect().width());
    // The font is changed only when fit returned a usable one that differs from the title's
    // current font.
    if (line.font && !line.font->isNull() && title->font() != line.font)
        setControlFont(kTitleId, *line.font, true);
    setTitle(line.text);
}

bool DlgBase::consumesKey(int, int) {
    return false;
}
bool DlgBase::onKnob(int) {
    return false;
}
plat::ColorRef DlgBase::backgroundColor() const {
    return 0x608090;
}
plat::ColorRef DlgBase::textColor() const {
    return 0x200010;
}
void DlgBase::attachHooks() {}
void DlgBase::detachHooks() {}

plat::ColorRef DlgBase::shadeColor() const {
    const plat::ColorRef bg = backgroundColor();
    // Integer scaling truncates: the default background 0x608090 becomes 0x567381 (96→86, 128→115,
    // 144→129).
    return plat::rgb(plat::redOf(bg) * 9 / 10, plat::greenOf(bg) * 9 / 10, plat::blueOf(bg) * 9 / 10);
}

bool DlgBase::onInitDialog() {
    plat::Dialog::onInitDialog();
    // The brush is fixed before the colours are reapplied, so the brush query answers with it from
    // here on.
    brush_ = backgroundColor();
    setControlFont(kTitleId, AppFonts::tahoma12Bold(), true);
    reapplyColors();
    return true;
}

void DlgBase::onWidgetGone() {
    // Dropping the brush makes the brush query answer 0 again and makes ctlColor fall back to the
    // background colour.
    brush_.reset();
    detachHooks();
    plat::Dialog::onWidgetGone();
}

bool DlgBase::attachOwnerDrawButton(plat::Button& button, int id) {
    if (!attachControl(button, id)) return false;
    button.modifyStyle(plat::BS_TYPEMASK, plat::BS_OWNERDRAW);
    return true;
}

bool DlgBase::setupGridList(GridList& list, int id) {
    if (!attachControl(list, id)) return false;
    list.setExtendedStyle(list.extendedStyle() | plat::LVS_EX_FULLROWSELECT);
    list.modifyStyle(0, plat::LVS_OWNERDRAWFIXED);
    list.deleteAllItems();
    list.deleteAllColumns();
    // One column spans the client width. The list is then sized to rowCount rows plus one pixel
    // (10 rows of 20 px gives 201) and filled with that many items.
    list.insertColumn(list.clientRect().width());
    const plat::Rect r = list.windowRect();
    list.moveWindow(plat::Rect::fromXywh(r.left, r.top, r.width(), list.rowCount() * list.rowHeight() + 1));
    for (int i = 0; i < list.rowCount(); ++i)
        list.insertItem(i);
    return true;
}

plat::LResult DlgBase::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message != plat::WM_APP_COLOR_QUERY) return plat::Dialog::windowProc(message, w, l);
    switch (w) {
    case kQueryBackground:
        return static_cast<plat::LResult>(backgroundColor());
    case kQueryText:
        return static_cast<plat::LResult>(textColor());
    case kQueryBrush:
        // A brush of 0x608090 answers 0x100608090. With no brush the answer is 0, which no tagged
        // answer can equal.
        return brush_ ? (kBrushTag | static_cast<plat::LResult>(*brush_)) : 0;
    case kQueryRepaintTitle:
        if (plat::Control* title = item(kTitleId)) title->invalidate(false);
        return 0;
    default:
        return 0;
    }
}

void DlgBase::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    plat::Dialog::ctlColor(control, colors);
    switch (control.ctlColorType()) {
    case plat::CtlColorType::Static:
        break;
    case plat::CtlColorType::Edit:
        // An edit keeps the system brush; a read-only one is asked as a static and gets the text colour.
        colors.brush = plat::SystemColors::get(plat::SystemColors::WindowBg);
        colors.bkColor = colors.brush;
        colors.text = textColor();
        return;
    case plat::CtlColorType::Other:
        return; // list boxes, combo boxes and the like keep the system colours
    }
    // Only statics reach here. They draw transparently over the brush, or over the background
    // colour when no brush is set.
    colors.brush = brush_.value_or(backgroundColor());
    colors.mode = plat::BkMode::Transparent;
    if (control.id() == kTitleId) {
        // Shading needs both an installed query and a true answer from it.
        if (compareViewQuery() && compareViewQuery()()) {
            colors.mode = plat::BkMode::Opaque;
            colors.bkColor = shadeColor();
        }
        colors.text = kTitleTextColor;
        return;
    }
    colors.text = textColor();
}

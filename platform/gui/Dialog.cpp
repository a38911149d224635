/*
 * Builds a dialog's outer frame widget, its client widget and one generic control per template
 * item. The items are kept by id in items_ and in template order in order_, and the generics are
 * owned in generics_. attachControl puts a typed control in a generic's place by copying its
 * state, then drops the generic. windowProc dispatches WM_COMMAND, WM_NOTIFY and scroll messages
 * to the virtual handlers. endDialog records the result and calls the exit callback a modal runner
 * set.
 */
#include "platform/gui/Dialog.h"

#include "platform/gui/ControlFactory.h"
#include "platform/gui/DialogWidget.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/ModalRunner.h"
#include "platform/gui/RadioButton.h"
#include "platform/gui/Surface.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/WindowWidget.h"

#include <algorithm>

namespace plat {

Dialog::Dialog(int templateId, Window* owner) : templateId_(templateId), owner_(owner) {}

Dialog::~Dialog() {
    if (widget()) {
        // Both widgets are told to release this object before the window goes; off the UI thread
        // the window is left alone.
        if (auto* dw = dynamic_cast<DialogWidget*>(widget())) dw->release();
        if (auto* cw = dynamic_cast<WindowWidget*>(client_)) cw->release();
        if (plat::isUiThread()) destroyWindow();
    }
}

bool Dialog::build(QWidget* parentWidget, Rect placement) {
    const DialogTemplate* t = DialogTemplates::find(templateId_);
    if (!t || !parentWidget || exists()) return false;
    // A rebuild starts with no result, so ended() stays false until endDialog runs again.
    ended_ = false;
    result_ = 0;
    setStyleBits(t->style);
    auto* outer = new DialogWidget(this, parentWidget);
    // The client gets the template's size in pixels; layoutFrame then sizes the outer widget
    // around it.
    const Rect size = DialogTemplates::toPixels(0, 0, t->cx, t->cy);
    client_ = new WindowWidget(this, outer);
    client_->setGeometry(0, 0, size.width(), size.height());
    outer->setGeometry(placement.left, placement.top, size.width(), size.height());
    adoptWidget(outer, owner_);
    layoutFrame();
    for (const DialogItem& it : t->items) {
        ItemInfo info;
        info.id = it.id;
        info.kind = it.kind;
        info.text = it.text ? it.text : "";
        info.rect = DialogTemplates::toPixels(it.x, it.y, it.cx, it.cy);
        info.style = it.style;
        info.visible = !it.hidden;
        auto control = ControlFactory::forItem(info);
        control->createItem(*this, info);
        // Items are keyed by the template's ids. A repeated id leaves the later control in items_,
        // while both stay in order_ and generics_.
        items_[it.id] = control.get();
        order_.push_back(it.id);
        generics_.push_back(std::move(control));
    }
    return true;
}

bool Dialog::create() {
    const DialogTemplate* t = DialogTemplates::find(templateId_);
    QWidget* parentWidget = owner_ && owner_->exists() ? owner_->clientWidget() : Surface::widget();
    // A modeless dialog is placed at the template's x and y; if the template or the build fails,
    // false is returned without initialising.
    if (!t || !build(parentWidget, DialogTemplates::toPixels(t->x, t->y, t->cx, t->cy))) return false;
    widget()->setVisible((t->style & WS_VISIBLE) != 0);
    onInitDialog();
    return true;
}

bool Dialog::createModalWindow() {
    const DialogTemplate* t = DialogTemplates::find(templateId_);
    if (!t) return false;
    const Rect size = DialogTemplates::toPixels(0, 0, t->cx, t->cy);
    // Centred on the operator's screen; a pop-up places itself again in its initialisation.
    const Rect at = Rect::fromXywh((Surface::kWidth - size.width()) / 2,
                                   (Surface::kHeight - size.height()) / 2, size.width(), size.height());
    if (!build(Surface::widget(), at)) return false;
    widget()->raise();
    widget()->show();
    widget()->setFocus();
    onInitDialog();
    return true;
}

int Dialog::doModal() {
    return ModalRunner::current().run(*this);
}

void Dialog::endDialog(int result) {
    ended_ = true;
    result_ = result;
    // Without an exit callback, endDialog only records the result.
    if (exitLoop_) exitLoop_();
}

void Dialog::layoutFrame() {
    auto* outer = dynamic_cast<DialogWidget*>(widget());
    if (!outer || !client_) return;
    const bool framed = (style() & WS_DLGFRAME) != 0;
    // Example: when framed, a 300x200 client sits at (3,3) inside a 306x206 outer widget.
    const int f = framed ? kFrameWidth : 0;
    outer->setFramed(framed);
    client_->move(f, f);
    outer->resize(client_->width() + 2 * f, client_->height() + 2 * f);
}

void Dialog::onStyleChanged() {
    layoutFrame();
}

void Dialog::onWidgetGone() {
    client_ = nullptr;
    // Controls not owned here only lose their dialog pointer, so they never call back into this
    // dialog.
    for (auto& [id, c] : items_)
        if (std::none_of(generics_.begin(), generics_.end(), [c = c](const auto& g) { return g.get() == c; }))
            c->detachFromDialog();
    items_.clear();
    order_.clear();
    // generics_ is moved out and emptied before the generics are destroyed, and items_ is already
    // clear when their destructors call forgetItem.
    auto generics = std::move(generics_);
    generics.clear();
}

// Removes only the first entry that points at the control; an unknown control leaves items_
// unchanged.
void Dialog::forgetItem(Control* control) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->second == control) {
            items_.erase(it);
            return;
        }
}

QWidget* Dialog::clientWidget() const {
    return client_;
}

Control* Dialog::item(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

bool Dialog::attachControl(Control& control, int id) {
    Control* old = item(id);
    if (!old) return false;
    if (old == &control) return true;
    // The old control's id, kind, text, rect, style, visibility, enabled state and font become the
    // new control's creation info.
    const ItemInfo info = old->info();
    // A control that already has a window is destroyed first, because createItem refuses a control
    // that exists.
    if (control.exists()) control.destroyWindow();
    if (!control.createItem(*this, info)) return false;
    // Stacking under the old widget keeps the new widget at the old one's place in the stacking
    // order once the old one goes.
    if (control.widget() && old->widget()) control.widget()->stackUnder(old->widget());
    items_[id] = &control;
    auto g =
        std::find_if(generics_.begin(), generics_.end(), [old](const auto& p) { return p.get() == old; });
    // A generic is owned here and freed by erasing it. A typed control attached earlier is owned
    // elsewhere, so only its window is destroyed.
    if (g != generics_.end()) {
        old->detachFromDialog();
        generics_.erase(g); // destroys the generic item and its widget
    } else {
        old->detachFromDialog();
        old->destroyWindow();
    }
    return true;
}

void Dialog::setItemText(int id, const std::string& text) {
    if (Control* c = item(id)) c->setWindowText(text);
}

std::string Dialog::itemText(int id) const {
    Control* c = item(id);
    return c ? c->windowText() : std::string();
}

std::vector<int> Dialog::radioGroupOf(int id) const {
    // A group runs from an item marked WS_GROUP up to the next one, whatever lies between: a radio's
    // description text does not end its group.
    const DialogTemplate* t = DialogTemplates::find(templateId_);
    auto isRadio = [this](int i) { return dynamic_cast<RadioButton*>(item(i)) != nullptr; };
    if (!t || !isRadio(id)) return {};
    const auto& items = t->items;
    const auto at =
        std::find_if(items.begin(), items.end(), [id](const DialogItem& it) { return it.id == id; });
    if (at == items.end()) return {};
    auto first = at;
    // Example: for items r1(WS_GROUP), text, r2, r3(WS_GROUP), the scan for r2 runs from r1 up to
    // r3 and returns r1 and r2.
    while (first != items.begin() && !(first->style & WS_GROUP))
        --first;
    auto last = at + 1;
    while (last != items.end() && !(last->style & WS_GROUP))
        ++last;
    std::vector<int> group;
    for (auto it = first; it != last; ++it)
        if (isRadio(it->id)) group.push_back(it->id);
    return group;
}

void Dialog::checkRadioButton(int first, int last, int id) {
    // Ids in first..last that are not radio buttons are skipped; an id outside the range checks
    // nothing and clears all of them.
    for (int i = first; i <= last; ++i)
        if (auto* r = dynamic_cast<RadioButton*>(item(i))) r->setCheck(i == id);
}

LResult Dialog::windowProc(std::uint32_t message, WParam w, LParam l) {
    switch (message) {
    case WM_COMMAND: {
        const int id = loWord(w);
        // The low word of w carries the item id and the high word carries the notification code.
        const int code = static_cast<int>((w >> 16) & 0xFFFF);
        if (code == BN_CLICKED && id == IDOK)
            onOK();
        else if (code == BN_CLICKED && id == IDCANCEL)
            onCancel();
        else
            onCommand(id, code);
        return 0;
    }
    case WM_NOTIFY:
        onNotify(loWord(w), hiWordSigned(w), l);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // lParam is the sending control's handle; that control may handle the scroll itself before
        // onScroll sees it.
        auto* c = dynamic_cast<Control*>(Window::fromHandle(static_cast<Hwnd>(l)));
        const int code = loWord(w);
        const int pos = static_cast<int>((w >> 16) & 0xFFFF);
        if (c && c->onReflectedScroll(code, pos)) return 0;
        onScroll(message == WM_VSCROLL, code, pos, c);
        return 0;
    }
    default:
        return Window::windowProc(message, w, l);
    }
}

bool Dialog::onInitDialog() {
    return true;
}
void Dialog::onOK() {
    endDialog(IDOK);
}
void Dialog::onCancel() {
    endDialog(IDCANCEL);
}
void Dialog::onCommand(int, int) {}
void Dialog::onNotify(int, int, LParam) {}
void Dialog::onScroll(bool, int, int, Control*) {}

void Dialog::ctlColor(Control&, CtlColors& colors) {
    // By default every control gets the dialog's background as its brush and opaque backing, with
    // the system window-text colour.
    colors.brush = dialogBackground();
    colors.bkColor = colors.brush;
    colors.text = SystemColors::get(SystemColors::WindowText);
    colors.mode = BkMode::Opaque;
}

ColorRef Dialog::dialogBackground() const {
    return SystemColors::get(SystemColors::BtnFace);
}

void Dialog::reapplyColors() {
    for (auto& [id, c] : items_) {
        c->applyColors();
        c->invalidate();
    }
    invalidate();
}

bool Dialog::onEraseBackground(DrawContext& dc, const Rect& client) {
    dc.fillSolidRect(client, dialogBackground());
    return true;
}

} // namespace plat

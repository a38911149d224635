/*
 * Creates a control's widget inside its dialog's client area from an ItemInfo, and reads that
 * state back as an ItemInfo so another control can take its place. Colours and operator
 * notifications go through the owning dialog. createItem sets the dialog pointer and
 * detachFromDialog clears it. While it is set, destruction removes the control from the dialog,
 * and each notification becomes a call to the dialog's windowProc.
 */
#include "platform/gui/Control.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/GuiMessages.h"

#include <QWidget>

namespace plat {

Control::~Control() {
    if (dialog_) dialog_->forgetItem(this);
}

bool Control::createItem(Dialog& dialog, const ItemInfo& info) {
    QWidget* parent = dialog.clientWidget();
    // A control is created at most once, and only in a dialog whose client widget exists.
    if (exists() || !parent) return false;
    dialog_ = &dialog;
    kind_ = info.kind;
    setId(info.id);
    // The disabled state travels as WS_DISABLED in the style bits; info() strips the bit again and
    // reports the state through enabled.
    setStyleBits(info.style | (info.enabled ? 0 : WS_DISABLED));
    setTextSilently(info.text);
    QWidget* w = makeWidget(parent);
    w->setGeometry(info.rect.left, info.rect.top, info.rect.width(), info.rect.height());
    adoptWidget(w, &dialog);
    if (info.font) setFont(info.font, false);
    // The text was stored before the widget existed; this pushes it into the new widget.
    onTextChanged();
    applyColors();
    w->setVisible(info.visible);
    return true;
}

ItemInfo Control::info() const {
    ItemInfo s;
    s.id = id();
    s.kind = kind_;
    s.text = windowText();
    s.rect = windowRect();
    s.style = style() & ~WS_DISABLED;
    s.visible = widget() ? !widget()->isHidden() : true;
    s.enabled = isEnabled();
    s.font = font();
    return s;
}

CtlColors Control::queryColors() {
    CtlColors c;
    if (dialog_) dialog_->ctlColor(*this, c);
    return c;
}

void Control::applyColors() {
    QWidget* w = widget();
    if (!w || !dialog_) return;
    const CtlColors c = queryColors();
    QPalette pal = w->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(role, toQColor(c.brush));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Active, role, toQColor(c.text)),
            pal.setColor(QPalette::Inactive, role, toQColor(c.text));
    w->setPalette(pal);
}

CtlColorType Control::ctlColorType() const {
    switch (kind_) {
    case ItemKind::Static:
    case ItemKind::Button:
    case ItemKind::Custom:
    case ItemKind::Slider:
        return CtlColorType::Static;
    default:
        return CtlColorType::Other;
    }
}

bool Control::onReflectedScroll(int, int) {
    return false;
}

void Control::notifyCommand(int code) {
    if (dialog_) dialog_->windowProc(WM_COMMAND, makeWParam(id(), code), static_cast<LParam>(hwnd()));
}

void Control::notifyNotify(int code, LParam extra) {
    if (dialog_) dialog_->windowProc(WM_NOTIFY, makeWParam(id(), code), extra);
}

void Control::notifyScroll(bool vertical, int code, int position) {
    if (dialog_)
        dialog_->windowProc(vertical ? WM_VSCROLL : WM_HSCROLL, makeWParam(code, position),
                            static_cast<LParam>(hwnd()));
}

} // namespace plat

#pragma once
// A dialog item. The dialog builds a generic control of the item's kind from its template; a typed
// control attached to the item id takes the generic one's place (geometry, text, style, state and
// stacking) and the generic one goes away. Controls tell their dialog only what the operator did.

#include "platform/gui/ColorRef.h"
#include "platform/gui/DialogTemplate.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/Window.h"

#include <memory>
#include <string>

namespace plat {

class Dialog;

// What a dialog answers when a control asks for its colours (the device's WM_CTLCOLOR).
struct CtlColors {
    ColorRef brush = 0xFFFFFF; // background fill
    ColorRef text = 0;
    BkMode mode = BkMode::Opaque;
    ColorRef bkColor = 0xFFFFFF; // behind the glyphs when opaque
};

// Which colours a control asks its dialog for, as the device's controls ask by their window class:
// statics and the like are drawn on the dialog's background, edits on the window brush, the rest keep
// the system colours.
enum class CtlColorType { Static, Edit, Other };

struct ItemInfo {
    int id = 0;
    ItemKind kind = ItemKind::Static;
    std::string text;
    Rect rect; // pixels, dialog client coordinates
    std::uint32_t style = 0;
    bool visible = true;
    bool enabled = true;
    const Font* font = nullptr;
};

class Control : public Window {
public:
    Control() = default;
    ~Control() override;

    // UI thread: makes the widget inside the dialog's client area.
    bool createItem(Dialog& dialog, const ItemInfo& info);
    ItemInfo info() const;
    ItemKind kind() const { return kind_; }
    Dialog* dialog() const { return dialog_; }
    void detachFromDialog() { dialog_ = nullptr; }

    // By the item's kind: statics, buttons, sliders and custom items ask as statics.
    virtual CtlColorType ctlColorType() const;
    // Re-reads the colours from the dialog (after the dialog's colours changed).
    virtual void applyColors();
    // A scroll message the dialog hands back to the control that sent it; true when handled.
    virtual bool onReflectedScroll(int code, int position);
    // Asks the dialog for this control's colours.
    CtlColors queryColors();

protected:
    virtual QWidget* makeWidget(QWidget* parent) = 0;
    void notifyCommand(int code);
    void notifyNotify(int code, LParam extra = 0);
    void notifyScroll(bool vertical, int code, int position);

private:
    Dialog* dialog_ = nullptr;
    ItemKind kind_ = ItemKind::Static;
};

} // namespace plat

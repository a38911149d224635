/*
 * Backs a Button with a QPushButton subclass whose paint does one of three things: it uses the Qt
 * style when enabled, draws an etched caption when disabled, or, for owner-drawn buttons, hands
 * the whole face to drawItem with ODS_* state bits. Clicks go through the virtual onClicked, which
 * by default sends BN_CLICKED to the dialog. Text and style changes are pushed to the widget.
 */
#include "platform/gui/Button.h"

#include "platform/gui/EtchedCaption.h"
#include "platform/gui/GuiMessages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace plat {

namespace {
class ButtonWidget : public QPushButton {
public:
    ButtonWidget(Button* owner, QWidget* parent) : QPushButton(parent), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!owner_->isOwnerDrawn()) {
            if (isEnabled()) {
                QPushButton::paintEvent(e);
                return;
            }
            QStyleOptionButton option;
            initStyleOption(&option);
            EtchedCaption::paint(*this, option, QStyle::CE_PushButton, QStyle::SE_PushButtonContents,
                                 Qt::AlignCenter);
            return;
        }
        QPainter painter(this);
        DrawContext dc(painter, Rect::fromXywh(0, 0, width(), height()));
        // Example: a pressed, enabled button without focus gets state == ODS_SELECTED only.
        unsigned state = 0;
        if (isDown()) state |= ODS_SELECTED;
        if (!isEnabled()) state |= ODS_DISABLED;
        if (hasFocus()) state |= ODS_FOCUS;
        owner_->drawItem(dc, Rect::fromXywh(0, 0, width(), height()), state);
    }

private:
    Button* owner_;
};
} // namespace

QWidget* Button::makeWidget(QWidget* parent) {
    auto* b = new ButtonWidget(this, parent);
    // Taps and tabbing give this widget no keyboard focus.
    b->setFocusPolicy(Qt::NoFocus);
    // The widget is the connection's context, so the connection ends when the widget is destroyed.
    QObject::connect(b, &QPushButton::clicked, b, [this] { onClicked(); });
    return b;
}

bool Button::isOwnerDrawn() const {
    return (style() & BS_TYPEMASK) == BS_OWNERDRAW;
}

void Button::drawItem(DrawContext&, const Rect&, unsigned) {}

void Button::onClicked() {
    notifyCommand(BN_CLICKED);
}

void Button::onTextChanged() {
    if (auto* b = dynamic_cast<QPushButton*>(widget())) b->setText(QString::fromStdString(windowText()));
}

void Button::onStyleChanged() {
    if (widget()) widget()->update();
}

} // namespace plat

#pragma once
// The caption of a disabled button, check box or radio button, drawn as the system draws disabled text:
// grey, with a highlight one pixel below and to the right, so it stays readable on any dialog colour.
// UI thread only.

#include "platform/gui/ColorRef.h"

#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <functional>

class QWidget;

namespace plat::EtchedCaption {

// Etched text in two passes: `draw` is called with the highlight and an offset of 1, then with the grey
// and an offset of 0 (the text drawn at its place moved by the offset both ways).
void drawEtched(const std::function<void(ColorRef colour, int offset)>& draw);

// Draws `widget` as `element` without its caption, then the caption etched in the `contents` rectangle.
void paint(QWidget& widget, QStyleOptionButton option, QStyle::ControlElement element,
           QStyle::SubElement contents, Qt::Alignment alignment);

// A check box or radio button (`Box`) whose caption is etched while it is disabled.
template <class Box, QStyle::ControlElement Element, QStyle::SubElement Contents>
class WhenDisabled : public Box {
public:
    using Box::Box;

protected:
    void paintEvent(QPaintEvent* e) override {
        if (this->isEnabled()) {
            Box::paintEvent(e);
            return;
        }
        QStyleOptionButton option;
        this->initStyleOption(&option);
        paint(*this, option, Element, Contents, Qt::AlignLeft | Qt::AlignVCenter);
    }
};

} // namespace plat::EtchedCaption

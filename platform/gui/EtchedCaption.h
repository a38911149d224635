#pragma once
// The caption of a disabled button, check box or radio button, drawn as the system draws disabled text:
// grey, with a highlight one pixel below and to the right, so it stays readable on any dialog colour.
// UI thread only.

#include <QStyle>
#include <QStyleOptionButton>

class QWidget;

namespace plat::EtchedCaption {

// Draws `widget` as `element` without its caption, then the caption etched in the `contents` rectangle.
void paint(QWidget& widget, QStyleOptionButton option, QStyle::ControlElement element, QStyle::SubElement contents,
           Qt::Alignment alignment);

} // namespace plat::EtchedCaption

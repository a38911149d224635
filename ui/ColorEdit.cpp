/*
 * Sets the edit's palette. It uses the system window colours by default. A read-only edit inside a
 * dialog instead asks the dialog for its background and text colours through the colour query, and
 * takes the dialog's brush colour in place of the background when one is set.
 */
#include "ui/ColorEdit.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/SystemColors.h"
#include "ui/DlgBase.h"

#include <QWidget>

void ColorEdit::applyColors() {
    QWidget* w = widget();
    if (!w) return;
    plat::ColorRef bg = plat::SystemColors::get(plat::SystemColors::WindowBg);
    plat::ColorRef fg = plat::SystemColors::get(plat::SystemColors::WindowText);
    if (isReadOnly() && dialog()) {
        const plat::Hwnd parent = dialog()->hwnd();
        bg = static_cast<plat::ColorRef>(
            plat::sendMessage(parent, plat::WM_APP_COLOR_QUERY, DlgBase::kQueryBackground, 0));
        fg = static_cast<plat::ColorRef>(
            plat::sendMessage(parent, plat::WM_APP_COLOR_QUERY, DlgBase::kQueryText, 0));
        const plat::LResult brush =
            plat::sendMessage(parent, plat::WM_APP_COLOR_QUERY, DlgBase::kQueryBrush, 0);
        // Only a tagged answer carries a brush, and its low 24 bits are the colour. An untagged 0
        // answer (no brush) keeps the queried background.
        if (brush & DlgBase::kBrushTag) bg = static_cast<plat::ColorRef>(brush & 0xFFFFFF);
    }
    QPalette pal = w->palette();
    for (auto role : {QPalette::Base, QPalette::Window})
        pal.setColor(role, plat::toQColor(bg));
    for (auto role : {QPalette::Text, QPalette::WindowText})
        pal.setColor(role, plat::toQColor(fg));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

/*
 * Backs a CheckBox with a Qt check box that shows an etched caption when disabled. checked_ holds
 * the state, so setCheck and getCheck work before the widget exists, and a new widget starts from
 * it.
 */
#include "platform/gui/CheckBox.h"

#include "platform/gui/EtchedCaption.h"
#include "platform/gui/GuiMessages.h"

#include <QCheckBox>

namespace plat {

namespace {
// A disabled box shows its caption etched, as disabled buttons do.
using CheckBoxWidget =
    EtchedCaption::WhenDisabled<QCheckBox, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents>;
} // namespace

QWidget* CheckBox::makeWidget(QWidget* parent) {
    auto* b = new CheckBoxWidget(parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setChecked(checked_);
    // Only operator clicks emit clicked; setChecked from setCheck does not, so changes made by
    // code stay silent.
    QObject::connect(b, &QCheckBox::clicked, b, [this](bool on) {
        checked_ = on;
        notifyCommand(BN_CLICKED);
    });
    return b;
}

void CheckBox::setCheck(bool checked) {
    checked_ = checked;
    if (auto* b = dynamic_cast<QCheckBox*>(widget())) b->setChecked(checked);
}

bool CheckBox::getCheck() const {
    return checked_;
}

void CheckBox::onTextChanged() {
    if (auto* b = dynamic_cast<QCheckBox*>(widget())) b->setText(QString::fromStdString(windowText()));
}

} // namespace plat

/*
 * Builds a Qt radio button with its own exclusivity off and keeps the state in checked_, so
 * setCheck works with or without a widget. An operator click unchecks the other buttons the dialog
 * lists in this button's group, checks this one and sends BN_CLICKED.
 */
#include "platform/gui/RadioButton.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/EtchedCaption.h"
#include "platform/gui/GuiMessages.h"

#include <QRadioButton>

namespace plat {

namespace {
// A disabled box shows its caption etched, as disabled buttons do.
using RadioButtonWidget =
    EtchedCaption::WhenDisabled<QRadioButton, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents>;
} // namespace

QWidget* RadioButton::makeWidget(QWidget* parent) {
    auto* b = new RadioButtonWidget(parent);
    b->setAutoExclusive(false); // groups follow the template, not the widget tree
    b->setFocusPolicy(Qt::NoFocus);
    b->setChecked(checked_);
    // Only clicked is connected, so setCheck from code sends nothing.
    QObject::connect(b, &QRadioButton::clicked, b, [this] { clickedByOperator(); });
    return b;
}

void RadioButton::clickedByOperator() {
    if (Dialog* d = dialog())
        for (int other : d->radioGroupOf(id()))
            if (auto* r = dynamic_cast<RadioButton*>(d->item(other)); r && r != this) r->setCheck(false);
    setCheck(true);
    notifyCommand(BN_CLICKED);
}

void RadioButton::setCheck(bool checked) {
    checked_ = checked;
    if (auto* b = dynamic_cast<QRadioButton*>(widget())) b->setChecked(checked);
}

void RadioButton::onTextChanged() {
    if (auto* b = dynamic_cast<QRadioButton*>(widget())) b->setText(QString::fromStdString(windowText()));
}

} // namespace plat

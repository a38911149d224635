#include "platform/gui/ComboBox.h"

#include "platform/gui/GuiMessages.h"

#include <QComboBox>

namespace plat {

QWidget* ComboBox::makeWidget(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setFocusPolicy(Qt::NoFocus);
    for (const Entry& e : items_)
        c->addItem(QString::fromStdString(e.text));
    c->setCurrentIndex(current_);
    QObject::connect(c, &QComboBox::activated, c, [this](int index) {
        current_ = index;
        notifyCommand(CBN_SELCHANGE);
    });
    return c;
}

int ComboBox::addString(const std::string& text) {
    items_.push_back({text, 0});
    if (auto* c = dynamic_cast<QComboBox*>(widget())) c->addItem(QString::fromStdString(text));
    return getCount() - 1;
}

void ComboBox::resetContent() {
    items_.clear();
    current_ = -1;
    if (auto* c = dynamic_cast<QComboBox*>(widget())) c->clear();
}

void ComboBox::setItemData(int index, std::intptr_t data) {
    if (index >= 0 && index < getCount()) items_[static_cast<std::size_t>(index)].data = data;
}

std::intptr_t ComboBox::getItemData(int index) const {
    return (index >= 0 && index < getCount()) ? items_[static_cast<std::size_t>(index)].data : -1;
}

std::string ComboBox::getItemText(int index) const {
    return (index >= 0 && index < getCount()) ? items_[static_cast<std::size_t>(index)].text : std::string();
}

void ComboBox::setCurSel(int index) {
    current_ = (index >= 0 && index < getCount()) ? index : -1;
    if (auto* c = dynamic_cast<QComboBox*>(widget())) c->setCurrentIndex(current_);
}

} // namespace plat

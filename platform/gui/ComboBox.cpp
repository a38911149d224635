#include "platform/gui/ComboBox.h"

#include "platform/gui/GuiMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>

namespace plat {

namespace {

// The list drops below the box (above it where the screen ends) and shows every entry, so it opens in
// one place whichever entry is current; the host style would lay it over the box with the current
// entry on it, and a second tap where an entry was would land on another.
class DropDownListStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle* dropDownListStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new DropDownListStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(QApplication::instance());
    }
    return style.data();
}

void showEveryEntry(QComboBox& c) {
    c.setMaxVisibleItems(std::max(c.count(), 1));
}

} // namespace

QWidget* ComboBox::makeWidget(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setStyle(dropDownListStyle());
    c->setFocusPolicy(Qt::NoFocus);
    for (const Entry& e : items_)
        c->addItem(QString::fromStdString(e.text));
    showEveryEntry(*c);
    c->setCurrentIndex(current_);
    QObject::connect(c, &QComboBox::activated, c, [this](int index) {
        current_ = index;
        notifyCommand(CBN_SELCHANGE);
    });
    return c;
}

int ComboBox::addString(const std::string& text) {
    items_.push_back({text, 0});
    if (auto* c = dynamic_cast<QComboBox*>(widget())) {
        c->addItem(QString::fromStdString(text));
        showEveryEntry(*c);
    }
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

#include "platform/gui/ReportList.h"

#include "platform/gui/GuiMessages.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace plat {

namespace {
constexpr int kDataRole = Qt::UserRole + 1;
}

QWidget* ReportList::makeWidget(QWidget* parent) {
    auto* t = new QTreeWidget(parent);
    t->setRootIsDecorated(false);
    t->setColumnCount(0);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setFocusPolicy(Qt::NoFocus);
    QObject::connect(t, &QTreeWidget::itemClicked, t, [this, t](QTreeWidgetItem* item, int) {
        notifyNotify(NM_CLICK, t->indexOfTopLevelItem(item));
    });
    return t;
}

int ReportList::insertColumn(int index, const std::string& heading, int width) {
    auto* t = dynamic_cast<QTreeWidget*>(widget());
    if (!t) return -1;
    const int n = t->columnCount();
    index = std::clamp(index, 0, n);
    QStringList labels;
    for (int i = 0; i < n; ++i)
        labels << t->headerItem()->text(i);
    labels.insert(index, QString::fromStdString(heading));
    t->setColumnCount(n + 1);
    t->setHeaderLabels(labels);
    t->setColumnWidth(index, width);
    return index;
}

int ReportList::insertItem(int index, const std::string& text) {
    auto* t = dynamic_cast<QTreeWidget*>(widget());
    if (!t) return -1;
    index = std::clamp(index, 0, t->topLevelItemCount());
    auto* item = new QTreeWidgetItem();
    item->setText(0, QString::fromStdString(text));
    t->insertTopLevelItem(index, item);
    return index;
}

void ReportList::setItemText(int row, int column, const std::string& text) {
    if (auto* t = dynamic_cast<QTreeWidget*>(widget()))
        if (QTreeWidgetItem* item = t->topLevelItem(row)) item->setText(column, QString::fromStdString(text));
}

std::string ReportList::getItemText(int row, int column) const {
    if (auto* t = dynamic_cast<QTreeWidget*>(widget()))
        if (QTreeWidgetItem* item = t->topLevelItem(row)) return item->text(column).toStdString();
    return {};
}

void ReportList::setItemData(int row, std::intptr_t data) {
    if (auto* t = dynamic_cast<QTreeWidget*>(widget()))
        if (QTreeWidgetItem* item = t->topLevelItem(row))
            item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
}

std::intptr_t ReportList::getItemData(int row) const {
    if (auto* t = dynamic_cast<QTreeWidget*>(widget()))
        if (QTreeWidgetItem* item = t->topLevelItem(row))
            return static_cast<std::intptr_t>(item->data(0, kDataRole).toLongLong());
    return 0;
}

void ReportList::deleteAllItems() {
    if (auto* t = dynamic_cast<QTreeWidget*>(widget())) t->clear();
}

int ReportList::getItemCount() const {
    auto* t = dynamic_cast<QTreeWidget*>(widget());
    return t ? t->topLevelItemCount() : 0;
}

int ReportList::getSelectedRow() const {
    auto* t = dynamic_cast<QTreeWidget*>(widget());
    return (t && t->currentItem()) ? t->indexOfTopLevelItem(t->currentItem()) : -1;
}

void ReportList::setSelectedRow(int row) {
    if (auto* t = dynamic_cast<QTreeWidget*>(widget())) t->setCurrentItem(t->topLevelItem(row));
}

} // namespace plat

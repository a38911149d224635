/*
 * Presents a QTreeWidget without root decoration as a flat list whose top-level items are the
 * rows, selected whole and one at a time. Each row keeps its data value and image index in custom
 * roles of its first column. Operator clicks, double clicks and selection changes become
 * notifications carrying a row index. quiet_ is raised around every change made from code, so the
 * selection signal such a change fires is not reported. Every method copes with a missing widget,
 * returning -1, 0 or an empty value.
 */
#include "platform/gui/ReportList.h"

#include "platform/gui/GuiMessages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>

namespace plat {

namespace {

// Roles past Qt::UserRole hold values on column 0's item, so they move with the row.
constexpr int kReportDataRole = Qt::UserRole + 1;
constexpr int kReportImageRole = Qt::UserRole + 2;

class ReportTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Typed characters are the dialog's (a list view only moves its selection by the arrow keys).
    void keyPressEvent(QKeyEvent* e) override {
        // Qt passes an ignored key to the parent widget, so one typed character of code 0x20 or
        // more, or Backspace, reaches the dialog; other keys get the tree's own handling.
        const bool printable = e->text().size() == 1 && e->text()[0].unicode() >= 0x20;
        if (printable || e->key() == Qt::Key_Backspace) {
            e->ignore();
            return;
        }
        // With no row picked, Down or Up picks the focused row (the first or the last without one), as a
        // list view does; they move the pick from there on.
        if ((e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && selectedItems().isEmpty() &&
            topLevelItemCount() > 0) {
            QTreeWidgetItem* row = currentItem();
            if (!row) row = topLevelItem(e->key() == Qt::Key_Down ? 0 : topLevelItemCount() - 1);
            setCurrentItem(row);
            row->setSelected(true);
            return;
        }
        QTreeWidget::keyPressEvent(e);
    }
};

// The grid lines of LVS_EX_GRIDLINES: the right and bottom edge of every cell.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        p->save();
        // After the normal painting each cell adds only its right and bottom edges in light grey,
        // so neighbours never double a line.
        p->setPen(QColor(0xC0, 0xC0, 0xC0));
        const QRect r = option.rect;
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }
};

QTreeWidget* tree(QWidget* w) {
    return dynamic_cast<QTreeWidget*>(w);
}

} // namespace

QWidget* ReportList::makeWidget(QWidget* parent) {
    auto* t = new ReportTree(parent);
    t->setRootIsDecorated(false);
    // The tree starts with no columns; insertColumn adds each with its heading.
    t->setColumnCount(0);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFocusPolicy(Qt::StrongFocus);
    t->header()->setStretchLastSection(false); // columns keep the widths they are given
    QObject::connect(t, &QTreeWidget::itemClicked, t, [this, t](QTreeWidgetItem* item, int) {
        notifyNotify(NM_CLICK, t->indexOfTopLevelItem(item));
    });
    QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [this, t](QTreeWidgetItem* item, int) {
        notifyNotify(NM_DBLCLK, t->indexOfTopLevelItem(item));
    });
    QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [this] {
        // Reports getSelectedRow at the time of the change, -1 when nothing is left selected.
        if (!quiet_) notifyNotify(LVN_ITEMCHANGED, getSelectedRow());
    });
    // Applied here too, so a style set before the widget existed takes effect.
    applyExtendedStyle(t);
    return t;
}

void ReportList::setExtendedStyle(std::uint32_t style) {
    extendedStyle_ = style;
    applyExtendedStyle(tree(widget()));
}

void ReportList::applyExtendedStyle(QTreeWidget* t) {
    if (!t) return;
    const bool grid = (extendedStyle_ & LVS_EX_GRIDLINES) != 0;
    // The delegate is swapped only when the wanted grid state differs from the installed one; each
    // new delegate is parented to the tree.
    const bool hasGrid = dynamic_cast<GridDelegate*>(t->itemDelegate()) != nullptr;
    if (grid != hasGrid)
        t->setItemDelegate(grid ? static_cast<QAbstractItemDelegate*>(new GridDelegate(t))
                                : new QStyledItemDelegate(t));
}

int ReportList::insertColumn(int index, const std::string& heading, int width) {
    auto* t = tree(widget());
    if (!t) return -1;
    const int n = t->columnCount();
    index = std::clamp(index, 0, n);
    // Header labels are set as a whole, so they are rebuilt: headings Name, Size with Comment
    // inserted at 1 become Name, Comment, Size.
    QStringList labels;
    for (int i = 0; i < n; ++i)
        labels << t->headerItem()->text(i);
    labels.insert(index, QString::fromStdString(heading));
    t->setColumnCount(n + 1);
    t->setHeaderLabels(labels);
    t->setColumnWidth(index, width);
    // A width of 0 or less hides the column.
    t->setColumnHidden(index, width <= 0);
    return index;
}

int ReportList::insertItem(int index, const std::string& text) {
    auto* t = tree(widget());
    if (!t) return -1;
    index = std::clamp(index, 0, t->topLevelItemCount());
    auto* item = new QTreeWidgetItem();
    item->setText(0, QString::fromStdString(text));
    // Keeps a selection change caused by the insertion from being reported.
    quiet_ = true;
    t->insertTopLevelItem(index, item);
    quiet_ = false;
    return index;
}

void ReportList::setItemText(int row, int column, const std::string& text) {
    if (auto* t = tree(widget()))
        if (QTreeWidgetItem* item = t->topLevelItem(row)) item->setText(column, QString::fromStdString(text));
}

std::string ReportList::getItemText(int row, int column) const {
    if (auto* t = tree(widget()))
        if (QTreeWidgetItem* item = t->topLevelItem(row)) return item->text(column).toStdString();
    return {};
}

void ReportList::setItemData(int row, std::intptr_t data) {
    if (auto* t = tree(widget()))
        if (QTreeWidgetItem* item = t->topLevelItem(row))
            item->setData(0, kReportDataRole, QVariant::fromValue<qlonglong>(data));
}

std::intptr_t ReportList::getItemData(int row) const {
    if (auto* t = tree(widget()))
        if (QTreeWidgetItem* item = t->topLevelItem(row))
            return static_cast<std::intptr_t>(item->data(0, kReportDataRole).toLongLong());
    return 0;
}

void ReportList::setImageList(const ImageList& images) {
    images_ = images;
    // The icon size follows the images only when the list is non-empty; the stored copy is what
    // setItemImage draws from.
    if (auto* t = tree(widget()); t && !images_.empty()) t->setIconSize(images_.imageSize());
}

void ReportList::setItemImage(int row, int image) {
    if (auto* t = tree(widget()))
        if (QTreeWidgetItem* item = t->topLevelItem(row)) {
            item->setData(0, kReportImageRole, image);
            // The index is stored beside the icon so getItemImage can read it back.
            item->setIcon(0, images_.icon(image));
        }
}

int ReportList::getItemImage(int row) const {
    if (auto* t = tree(widget()))
        if (QTreeWidgetItem* item = t->topLevelItem(row)) {
            const QVariant v = item->data(0, kReportImageRole);
            // A row never given an image reads -1, like a missing row.
            return v.isValid() ? v.toInt() : -1;
        }
    return -1;
}

bool ReportList::deleteItem(int row) {
    auto* t = tree(widget());
    if (!t || row < 0 || row >= t->topLevelItemCount()) return false;
    // quiet_ covers the removal and the clearing below, so deleting is never reported.
    quiet_ = true;
    // The view would otherwise make the next row current, and a second Delete would take a row the
    // operator never chose.
    delete t->takeTopLevelItem(row);
    t->clearSelection();
    t->setCurrentItem(nullptr);
    quiet_ = false;
    return true;
}

void ReportList::deleteAllItems() {
    if (auto* t = tree(widget())) {
        quiet_ = true;
        // Clearing all rows is silent, though it empties the selection.
        t->clear();
        quiet_ = false;
    }
}

int ReportList::getItemCount() const {
    auto* t = tree(widget());
    return t ? t->topLevelItemCount() : 0;
}

int ReportList::getSelectedRow() const {
    auto* t = tree(widget());
    if (!t) return -1;
    const QList<QTreeWidgetItem*> selected = t->selectedItems();
    // Single selection means the first selected item is the only one.
    return selected.isEmpty() ? -1 : t->indexOfTopLevelItem(selected.front());
}

void ReportList::ensureVisible(int row) {
    auto* t = tree(widget());
    if (!t) return;
    // A row out of range does nothing.
    if (QTreeWidgetItem* item = t->topLevelItem(row)) t->scrollToItem(item);
}

void ReportList::setSelectedRow(int row) {
    auto* t = tree(widget());
    if (!t) return;
    quiet_ = true;
    if (QTreeWidgetItem* item = t->topLevelItem(row)) {
        // The current cell in a shown column, so that the arrow keys move on from this row.
        int column = 0;
        // Skips hidden columns, stopping at the last even if hidden: with column 0 hidden by width
        // 0, the current cell goes to column 1.
        while (column + 1 < t->columnCount() && t->isColumnHidden(column))
            ++column;
        t->setCurrentItem(item, column);
        item->setSelected(true);
    } else {
        // A row out of range, -1 included, clears selection and current item silently.
        t->clearSelection();
        t->setCurrentItem(nullptr);
    }
    quiet_ = false;
}

} // namespace plat

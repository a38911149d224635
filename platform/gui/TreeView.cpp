/*
 * Wraps a QTreeWidget as a tree of items that are addressed by integer handles. Each handle is the
 * item's own pointer, so 0 stands for no item and, as a parent, for the root. The private
 * TreeWidget subclass owns the drag timer and routes every drag event to its TreeView. A move sets
 * the drop highlight and restarts the timer. A leave or a drop stops the timer and clears the
 * highlight. A drop is never carried out by the widget; it goes to TreeView::drop, which asks
 * onDrop and then sends TVN_ENDDRAG.
 */
#include "platform/gui/TreeView.h"

#include "platform/gui/GuiMessages.h"

#include <QDropEvent>
#include <QPalette>
#include <QTreeWidget>

namespace plat {

namespace {
// Per-item values live in column 0 under roles past Qt::UserRole; getItemImage treats an invalid
// QVariant in these roles as never set.
constexpr int kTreeDataRole = Qt::UserRole + 1;
constexpr int kTreeImageRole = Qt::UserRole + 2;
constexpr int kTreeSelectedImageRole = Qt::UserRole + 3;
// The cast works in both directions, so a 0 handle gives a null item and a null item gives 0; a
// handle is only usable while its item lives.
QTreeWidgetItem* toItem(TreeItem h) {
    return reinterpret_cast<QTreeWidgetItem*>(h);
}
TreeItem toHandle(QTreeWidgetItem* i) {
    return reinterpret_cast<TreeItem>(i);
}
} // namespace

class TreeWidget : public QTreeWidget {
public:
    TreeWidget(TreeView* owner, QWidget* parent) : QTreeWidget(parent), owner_(owner), dragTimer_(this) {
        setAutoScroll(false);         // the drag timer scrolls, at the tree's own pace
        setDropIndicatorShown(false); // the drop highlight shows where the drag would go
        dragTimer_.setTiming(owner->dragTiming());
        // After a scroll the point under the drag is unchanged, but the item under it may differ,
        // so the highlight is looked up again.
        dragTimer_.setScrolled([this](QPoint point) { owner_->setDropHighlight(toHandle(itemAt(point))); });
    }
    TreeDragTimer& dragTimer() { return dragTimer_; }

protected:
    void startDrag(Qt::DropActions actions) override {
        // Only the current item can start a drag, and only if canDrag allows it; otherwise the
        // press starts no drag at all.
        if (QTreeWidgetItem* item = currentItem(); item && owner_->canDrag(toHandle(item)))
            QTreeWidget::startDrag(actions);
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        // The base handling runs first; then the highlight follows the item under the pointer (0
        // over empty space) and the timer's wait starts again from this point.
        QTreeWidget::dragMoveEvent(e);
        owner_->setDropHighlight(toHandle(itemAt(e->position().toPoint())));
        dragTimer_.moved(e->position().toPoint());
    }
    void dragLeaveEvent(QDragLeaveEvent* e) override {
        // The timer stops before the highlight clears, so a late tick cannot scroll or
        // re-highlight after the drag has left.
        dragTimer_.stop();
        owner_->setDropHighlight(0);
        QTreeWidget::dragLeaveEvent(e);
    }
    void dropEvent(QDropEvent* e) override {
        dragTimer_.stop();
        owner_->setDropHighlight(0);
        QTreeWidgetItem* dragged = currentItem();
        QTreeWidgetItem* target = itemAt(e->position().toPoint());
        // Never let the widget move the item: the owner decides and rebuilds.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        // A drop on empty space or on the dragged item itself reports nothing; the highlight is
        // cleared in every case.
        if (dragged && target && dragged != target) owner_->drop(toHandle(dragged), toHandle(target));
    }

private:
    TreeView* owner_;
    TreeDragTimer dragTimer_;
};

// The drag settings are read from dragEnabled_, so a setDragEnabled call made before the widget
// exists takes effect here.
QWidget* TreeView::makeWidget(QWidget* parent) {
    auto* t = new TreeWidget(this, parent);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setDragEnabled(dragEnabled_);
    t->setAcceptDrops(dragEnabled_);
    t->setDragDropMode(dragEnabled_ ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    // Only a mouse click on an item reports TVN_SELCHANGED; selectItem changes the current item
    // without a report.
    QObject::connect(t, &QTreeWidget::itemClicked, t, [this](QTreeWidgetItem* item, int) {
        notifyNotify(TVN_SELCHANGED, static_cast<LParam>(toHandle(item)));
    });
    return t;
}

// Returns 0 while there is no widget; a parent of 0 adds a top-level item, and the data is stored
// as a qlonglong.
TreeItem TreeView::insertItem(TreeItem parent, const std::string& text, std::intptr_t data) {
    auto* t = dynamic_cast<QTreeWidget*>(widget());
    if (!t) return 0;
    auto* item = parent ? new QTreeWidgetItem(toItem(parent)) : new QTreeWidgetItem(t);
    item->setText(0, QString::fromStdString(text));
    item->setData(0, kTreeDataRole, QVariant::fromValue<qlonglong>(data));
    return toHandle(item);
}

void TreeView::deleteItem(TreeItem item) {
    // Walks up from the highlighted item, because deleting an item also deletes its children, and
    // a highlighted descendant would otherwise leave a dangling handle.
    for (QTreeWidgetItem* i = toItem(dropHighlight_); i; i = i->parent())
        if (i == toItem(item)) dropHighlight_ = 0; // going with its item
    delete toItem(item);
}

void TreeView::deleteAllItems() {
    // clear() deletes every item, so the highlight handle must go first.
    dropHighlight_ = 0;
    if (auto* t = dynamic_cast<QTreeWidget*>(widget())) t->clear();
}

void TreeView::setItemText(TreeItem item, const std::string& text) {
    if (item) toItem(item)->setText(0, QString::fromStdString(text));
}

std::string TreeView::getItemText(TreeItem item) const {
    return item ? toItem(item)->text(0).toStdString() : std::string();
}

std::intptr_t TreeView::getItemData(TreeItem item) const {
    // An item without stored data gives 0, as an invalid QVariant converts to 0.
    return item ? static_cast<std::intptr_t>(toItem(item)->data(0, kTreeDataRole).toLongLong()) : 0;
}

TreeItem TreeView::getParentItem(TreeItem item) const {
    return item ? toHandle(toItem(item)->parent()) : 0;
}

std::vector<TreeItem> TreeView::getChildren(TreeItem parent) const {
    std::vector<TreeItem> out;
    auto* t = dynamic_cast<QTreeWidget*>(widget());
    if (!t) return out;
    // A parent of 0 lists the top-level items; with no widget the vector is empty.
    const int n = parent ? toItem(parent)->childCount() : t->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        out.push_back(toHandle(parent ? toItem(parent)->child(i) : t->topLevelItem(i)));
    return out;
}

void TreeView::selectItem(TreeItem item) {
    if (auto* t = dynamic_cast<QTreeWidget*>(widget())) t->setCurrentItem(toItem(item));
}

TreeItem TreeView::getSelectedItem() const {
    auto* t = dynamic_cast<QTreeWidget*>(widget());
    return t ? toHandle(t->currentItem()) : 0;
}

void TreeView::expand(TreeItem item, bool expanded) {
    if (item) toItem(item)->setExpanded(expanded);
}

void TreeView::setDragEnabled(bool enabled) {
    dragEnabled_ = enabled;
    if (auto* t = dynamic_cast<QTreeWidget*>(widget())) {
        t->setDragEnabled(enabled);
        t->setAcceptDrops(enabled);
        t->setDragDropMode(enabled ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    }
}

void TreeView::setImageList(const ImageList& images) {
    images_ = images;
    // An empty list leaves the tree's icon size as it was.
    if (auto* t = dynamic_cast<QTreeWidget*>(widget()); t && !images_.empty())
        t->setIconSize(images_.imageSize());
}

void TreeView::setItemImage(TreeItem item, int image, int selected) {
    if (!item) return;
    QTreeWidgetItem* i = toItem(item);
    i->setData(0, kTreeImageRole, image);
    i->setData(0, kTreeSelectedImageRole, selected);
    // The numbers are stored so getItemImage can return them; the icon comes from the current
    // list, and a later setImageList does not redraw icons that are already set.
    i->setIcon(0, images_.icon(image, selected));
}

int TreeView::getItemImage(TreeItem item, bool selected) const {
    if (!item) return -1;
    const QVariant v = toItem(item)->data(0, selected ? kTreeSelectedImageRole : kTreeImageRole);
    return v.isValid() ? v.toInt() : -1;
}

void TreeView::setDragTiming(const DragTiming& timing) {
    dragTiming_ = timing;
    // Without a widget, only dragTiming_ changes, and the TreeWidget constructor picks it up
    // later.
    if (auto* t = dynamic_cast<TreeWidget*>(widget())) t->dragTimer().setTiming(timing);
}

const TreeDragTimer* TreeView::dragTimer() const {
    auto* t = dynamic_cast<TreeWidget*>(widget());
    return t ? &t->dragTimer() : nullptr;
}

void TreeView::setDropHighlight(TreeItem item) {
    // Repeated moves over the same item return here and leave its colours alone.
    if (item == dropHighlight_) return;
    if (QTreeWidgetItem* old = toItem(dropHighlight_)) {
        // Clearing the roles to an invalid QVariant returns the old item to the tree's normal
        // colours.
        old->setData(0, Qt::BackgroundRole, QVariant());
        old->setData(0, Qt::ForegroundRole, QVariant());
    }
    dropHighlight_ = item;
    if (QTreeWidgetItem* now = toItem(item)) {
        // An item that is not in a tree falls back to a default palette.
        const QPalette palette = now->treeWidget() ? now->treeWidget()->palette() : QPalette();
        now->setBackground(0, palette.brush(QPalette::Highlight));
        now->setForeground(0, palette.brush(QPalette::HighlightedText));
    }
}

bool TreeView::canDrag(TreeItem) const {
    return true;
}

bool TreeView::onDrop(TreeItem dragged, TreeItem target) {
    return dragged != target;
}

// The TreeDrop is a local, so the pointer in lParam is only usable until drop returns.
void TreeView::drop(TreeItem dragged, TreeItem target) {
    if (!onDrop(dragged, target)) return;
    TreeDrop drop{dragged, target};
    notifyNotify(TVN_ENDDRAG, reinterpret_cast<LParam>(&drop));
}

} // namespace plat

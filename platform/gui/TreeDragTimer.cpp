/*
 * Drives auto-scroll and auto-expand while something is dragged over a tree. moved() restarts a
 * timer when the pointer rests near the top or bottom edge, or over a collapsed item with
 * children. Each tick scrolls one step toward that edge and repeats at the scroll interval while
 * the view keeps moving. Once the view stops moving, the timer stops and the item under the
 * pointer is expanded.
 */
#include "platform/gui/TreeDragTimer.h"

#include <QScrollBar>
#include <QTreeWidget>

namespace plat {

namespace {

QTreeWidgetItem* firstVisible(QTreeWidget* tree) {
    // The item at viewport point (1, 1) stands for the top row; comparing it before and after a
    // step shows whether the view moved.
    return tree->itemAt(QPoint(1, 1));
}

bool closedWithChildren(const QTreeWidgetItem* item) {
    return item && item->childCount() > 0 && !item->isExpanded();
}

} // namespace

TreeDragTimer::TreeDragTimer(QTreeWidget* tree) : tree_(tree) {
    timer_.setSingleShot(false);
    // The tree is the connection's context, so the connection ends when the tree is destroyed.
    QObject::connect(&timer_, &QTimer::timeout, tree_, [this] { tick(); });
}

bool TreeDragTimer::nearEdge() const {
    const int height = tree_->viewport()->height();
    return point_.y() < timing_.scrollMargin || point_.y() >= height - timing_.scrollMargin;
}

void TreeDragTimer::moved(QPoint point) {
    timer_.stop();
    point_ = point;
    // Each move stops the timer first, so the hover delay counts from the last move; a pointer
    // that keeps moving never fires it.
    if (nearEdge() || closedWithChildren(tree_->itemAt(point_))) timer_.start(timing_.hoverDelay);
}

void TreeDragTimer::stop() {
    timer_.stop();
}

void TreeDragTimer::tick() {
    // Re-armed at the scroll interval first; it is stopped below if nothing scrolled.
    timer_.start(timing_.scrollInterval);
    QScrollBar* bar = tree_->verticalScrollBar();
    const QTreeWidgetItem* before = firstVisible(tree_);
    if (point_.y() < timing_.scrollMargin)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point_.y() >= tree_->viewport()->height() - timing_.scrollMargin)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // At either end of the range, or with the pointer away from the edges, the top item stays the
    // same and control falls through to expanding.
    if (firstVisible(tree_) != before) { // scrolled: keep going at the scroll interval
        if (scrolled_) scrolled_(point_);
        return;
    }
    timer_.stop();
    // Expansion happens only after scrolling has stopped, and only for a collapsed item that has
    // children.
    if (QTreeWidgetItem* item = tree_->itemAt(point_); closedWithChildren(item)) item->setExpanded(true);
}

} // namespace plat

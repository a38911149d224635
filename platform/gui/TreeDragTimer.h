#pragma once
// The timing of a drag held still over a tree (its timer 1): near the top or bottom edge the tree
// scrolls one line, first after the hover delay and then at every scroll interval while the first
// visible item keeps changing; over a collapsed item with children the item opens after the hover
// delay. Every move of the drag starts the wait afresh; the drop or leaving the tree stops it. Lives
// on the UI thread with its tree.

#include <QPoint>
#include <QTimer>

#include <functional>

class QTreeWidget;

namespace plat {

struct DragTiming {
    int scrollMargin = 15;    // pixels from the top or bottom edge of the client area
    int hoverDelay = 350;     // ms before the first scroll or the expand
    int scrollInterval = 200; // ms between scrolls
};

class TreeDragTimer {
public:
    explicit TreeDragTimer(QTreeWidget* tree);

    void setTiming(const DragTiming& timing) { timing_ = timing; }
    // Called after a scroll moved the items under the drag (the drop highlight follows).
    void setScrolled(std::function<void(QPoint point)> scrolled) { scrolled_ = std::move(scrolled); }
    const DragTiming& timing() const { return timing_; }

    // The drag moved to `point` (viewport coordinates).
    void moved(QPoint point);
    // The drag ended or left the tree.
    void stop();

    bool active() const { return timer_.isActive(); }
    int interval() const { return timer_.interval(); }

private:
    void tick();
    bool nearEdge() const;

    QTreeWidget* tree_;
    QTimer timer_;
    DragTiming timing_;
    QPoint point_;
    std::function<void(QPoint)> scrolled_;
};

} // namespace plat

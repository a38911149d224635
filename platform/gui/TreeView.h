#pragma once
// A tree of text items with a data value each, with drag and drop inside the tree. The operator's
// selection is reported as TVN_SELCHANGED (lParam = item); a drop onto another item is offered to
// onDrop and then reported as TVN_ENDDRAG (lParam = &TreeDrop). The tree never moves items itself:
// its owner rebuilds what changed.

#include "platform/gui/Control.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/TreeDragTimer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

using TreeItem = std::uintptr_t; // 0 = none (the root when used as a parent)

struct TreeDrop {
    TreeItem dragged = 0;
    TreeItem target = 0;
};

class TreeView : public Control {
public:
    TreeItem insertItem(TreeItem parent, const std::string& text, std::intptr_t data);
    void deleteItem(TreeItem item);
    void deleteAllItems();
    void setItemText(TreeItem item, const std::string& text);
    std::string getItemText(TreeItem item) const;
    std::intptr_t getItemData(TreeItem item) const;
    TreeItem getParentItem(TreeItem item) const;
    std::vector<TreeItem> getChildren(TreeItem parent) const;
    void selectItem(TreeItem item);
    TreeItem getSelectedItem() const;
    void expand(TreeItem item, bool expanded = true);
    void setDragEnabled(bool enabled);
    // The images the items show (none until a list is set); an item shows `image`, and `selected`
    // while it is selected. -1 shows none.
    void setImageList(const ImageList& images);
    void setItemImage(TreeItem item, int image, int selected);
    // The item's image, or its selected image; -1 when it has none.
    int getItemImage(TreeItem item, bool selected = false) const;

    // How a drag held near an edge scrolls and over a closed item opens it (set before the widget is made).
    void setDragTiming(const DragTiming& timing);
    const DragTiming& dragTiming() const { return dragTiming_; }
    // The running drag's timer; null until the widget is made.
    const TreeDragTimer* dragTimer() const;

    // The item a drag would drop on, drawn highlighted (0 clears it); the drag sets it as it moves.
    void setDropHighlight(TreeItem item);
    TreeItem dropHighlight() const { return dropHighlight_; }

    // Whether `item` may be dragged; the base lets any item go.
    virtual bool canDrag(TreeItem item) const;
    // Whether a drop of `dragged` onto `target` is taken; the base takes it when they differ.
    virtual bool onDrop(TreeItem dragged, TreeItem target);
    // What the operator's drop does (the widget calls it): offered to onDrop, then reported.
    void drop(TreeItem dragged, TreeItem target);

protected:
    QWidget* makeWidget(QWidget* parent) override;

private:
    bool dragEnabled_ = true;
    DragTiming dragTiming_;
    TreeItem dropHighlight_ = 0;
    ImageList images_;
};

} // namespace plat

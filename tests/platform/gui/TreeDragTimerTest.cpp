// A drag held over a tree: it scrolls near the edges and opens closed items, on the tree's timing.

#include "tests/platform/gui/GuiTestApp.h"

#include "platform/gui/TreeDragTimer.h"

#include <QTreeWidget>

#include <memory>

using guitest::GuiTest;

namespace {

class TreeDrag : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        tree_ = std::make_unique<QTreeWidget>();
        timer_ = std::make_unique<plat::TreeDragTimer>(tree_.get());
        timer_->setScrolled([this](QPoint) { ++scrolls_; });
        tree_->resize(200, 120);
        for (int i = 0; i < 40; ++i)
            new QTreeWidgetItem(new QTreeWidgetItem(tree_.get(), {QString("item %1").arg(i)}), {"child"});
        tree_->show();
        ASSERT_GT(tree_->viewport()->height(), 40);
    }
    int firstVisible() { return tree_->indexOfTopLevelItem(tree_->itemAt(QPoint(1, 1))); }

    std::unique_ptr<QTreeWidget> tree_; // made once the application is
    std::unique_ptr<plat::TreeDragTimer> timer_;
    int scrolls_ = 0;
};

} // namespace

TEST_F(TreeDrag, HeldNearAnEdgeScrollsOneLineAtATimeAfterTheHoverDelay) {
    timer_->moved(QPoint(30, tree_->viewport()->height() - 5));
    EXPECT_TRUE(timer_->active());
    EXPECT_EQ(timer_->interval(), 350);
    ASSERT_TRUE(guitest::pumpUntil([&] { return firstVisible() != 0; }));
    EXPECT_EQ(firstVisible(), 1); // one line
    EXPECT_TRUE(timer_->active());
    EXPECT_EQ(timer_->interval(), 200);
    ASSERT_TRUE(guitest::pumpUntil([&] { return firstVisible() == 3; }));
    EXPECT_GE(scrolls_, 3); // each scroll is told, for the drop highlight to follow

    // Near the top it scrolls back up; once at the top the wait ends.
    timer_->moved(QPoint(30, 3));
    ASSERT_TRUE(guitest::pumpUntil([&] { return firstVisible() == 0; }));
    ASSERT_TRUE(guitest::pumpUntil([&] { return !timer_->active(); }));

    // In the middle, over an open item or one without children, there is nothing to wait for.
    tree_->topLevelItem(2)->setExpanded(true);
    timer_->moved(tree_->visualItemRect(tree_->topLevelItem(2)).center());
    EXPECT_FALSE(timer_->active());
    timer_->moved(tree_->visualItemRect(tree_->topLevelItem(2)->child(0)).center());
    EXPECT_FALSE(timer_->active());
}

TEST_F(TreeDrag, HeldOverAClosedItemOpensItAndTheDropStopsTheWait) {
    QTreeWidgetItem* closed = tree_->topLevelItem(1);
    timer_->moved(tree_->visualItemRect(closed).center());
    EXPECT_EQ(timer_->interval(), 350);
    ASSERT_TRUE(guitest::pumpUntil([&] { return closed->isExpanded(); }));
    EXPECT_FALSE(timer_->active());

    // A move starts the wait afresh; the drop ends it and nothing opens.
    timer_->moved(tree_->visualItemRect(tree_->topLevelItem(3)).center());
    EXPECT_TRUE(timer_->active());
    timer_->stop();
    EXPECT_FALSE(timer_->active());
    EXPECT_FALSE(tree_->topLevelItem(3)->isExpanded());
}

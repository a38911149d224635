#include "jobdb/JobTree.h"
#include "jobdb/DBUtility.h"
#include "jobdb/LocationRow.h"
#include "jobdb/LocationTable.h"
#include "jobdb/SaveJobTreeOp.h"

#include "tests/jobdb/TempDir.h"

#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "core/model/WireListTarget.h"
#include "core/model/WireMaskTarget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <pthread.h>

using namespace jobdb;

namespace {

// Runs `body` on a thread with a small stack, so that a walk that recursed once per level of a deep
// chain would overflow it at a depth the sanitized build still handles quickly.
void onSmallStack(std::size_t bytes, const std::function<void()>& body) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    auto call = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, call, const_cast<std::function<void()>*>(&body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// Every location reachable from the root, each once; fails on a node seen twice.
int countLocations(const LocationNode* at) {
    int n = 0;
    for (int i = 0; i < at->getLocationCount(); ++i) {
        EXPECT_EQ(at->getLocation(i)->getParent(), at);
        n += 1 + countLocations(at->getLocation(i));
    }
    return n;
}

int countTargets(const LocationNode* at) {
    int n = at->getTargetCount();
    for (int i = 0; i < at->getLocationCount(); ++i)
        n += countTargets(at->getLocation(i));
    return n;
}

} // namespace

TEST(JobTree, JobNameFromPath) {
    EXPECT_EQ(JobTree::jobName("\\CF\\Site.A.VRN"), "Site.A");
    EXPECT_EQ(JobTree::jobName("plain"), "plain");
    EXPECT_EQ(JobTree::jobName("\\USB\\jobs\\x"), "x");
    EXPECT_EQ(JobTree::jobName(""), "Unnamed job");
    EXPECT_EQ(JobTree::jobName("\\CF\\.VRN"), "");
}

TEST(JobTree, BuildsNestedTreeWithBothTargetKindsAndWires) {
    JobTree tree;
    tree.build({{1, 0, "Building"}, {2, 1, "Floor"}, {3, 2, "Room"}, {4, 0, "Annex"}},
               {{10, 3, "Phone", 0, 0x0F}, {11, 3, "Panel", 1, 0}, {12, 4, "Jack", 0, 0xFF}},
               {{20, 11, "Red"}, {21, 11, "Blue"}, {22, 10, "Ignored: a mask target has no wires"}});
    LocationNode* root = tree.root();
    ASSERT_EQ(root->getLocationCount(), 2);
    EXPECT_EQ(root->getLocation(0)->nameRef(), "Building");
    LocationNode* room = root->getLocation(0)->getLocation(0)->getLocation(0);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->nameRef(), "Room");
    ASSERT_EQ(room->getTargetCount(), 2);
    auto* phone = dynamic_cast<WireMaskTarget*>(room->getTarget(0));
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->getAvailableWires(), 0x0F);
    auto* panel = dynamic_cast<WireListTarget*>(room->getTarget(1));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getWireCount(), 2);
    EXPECT_EQ(panel->getWire(0)->getParent(), panel);
    EXPECT_EQ(tree.findTarget(12)->nameRef(), "Jack");
    EXPECT_EQ(tree.findTarget(1), nullptr) << "a location's row id is no target";
    EXPECT_EQ(tree.findTarget(99), nullptr);
    EXPECT_EQ(JobTree::locationContainsTarget(root->getLocation(0), panel), 1);
    EXPECT_EQ(JobTree::locationContainsTarget(root->getLocation(1), panel), 0);
    EXPECT_EQ(JobTree::locationContains(room, root->getLocation(0)), 0);
    EXPECT_EQ(JobTree::locationContains(root->getLocation(0), room), 1);
}

TEST(JobTree, DamagedRowsNeverLeaveDanglingNodes) {
    // Rows as a damaged or foreign file can hold them: a cycle (5 <-> 6), a self-parent (7), a
    // missing parent (8), and two siblings of one name (2 and 3) whose refused one has a child and
    // a target of its own.
    JobTree tree;
    tree.build({{1, 0, "Top"},
                {2, 1, "Dup"},
                {3, 1, "Dup"},
                {4, 3, "Below dup"},
                {5, 6, "Cycle A"},
                {6, 5, "Cycle B"},
                {9, 5, "Hangs off cycle"},
                {7, 7, "Self"},
                {8, 77, "Orphan"}},
               {{10, 3, "Target of dup", 0, 1}, {11, 0, "Top-level target", 0, 1}, {12, 9, "T", 0, 1}}, {});
    const LocationNode* root = tree.root();
    // 9 rows, one refused duplicate: 8 nodes, each reachable exactly once, none twice.
    EXPECT_EQ(countLocations(root), 8);
    EXPECT_NE(root->findLocation("Cycle A"), nullptr);
    EXPECT_NE(root->findLocation("Cycle B"), nullptr);
    EXPECT_NE(root->findLocation("Self"), nullptr);
    EXPECT_NE(root->findLocation("Orphan"), nullptr);
    EXPECT_NE(root->findLocation("Below dup"), nullptr) << "the refused node's child moved to the top";
    EXPECT_EQ(root->findLocation("Cycle A")->getLocationCount() +
                  root->findLocation("Cycle B")->getLocationCount(),
              1);
    EXPECT_EQ(countTargets(root), 1) << "targets of a refused location or of none are not shown";
    EXPECT_NE(tree.findTarget(12), nullptr);
}

TEST(JobTree, TheFirstRowOfANameWinsInAWideList) {
    // 2,000 rooms in one location, the last a second "Room 7"; three targets named alike, two of them
    // in one location.
    LocationRowArray locations{{1, 0, "Building"}};
    for (int i = 0; i < 2000; ++i)
        locations.push_back({2 + i, 1, "Room " + std::to_string(i)});
    locations.push_back({5000, 1, "Room 7"});
    JobTree tree;
    tree.build(locations, {{10, 1, "T", 0, 1}, {11, 1, "T", 0, 2}, {12, 9, "T", 0, 3}}, {});
    const LocationNode* building = tree.root()->findLocation("Building");
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->getLocationCount(), 2000);
    EXPECT_EQ(building->findLocation("Room 7")->getRowId(), 9);
    EXPECT_EQ(building->getLocation(1999)->nameRef(), "Room 1999") << "siblings keep their row order";
    EXPECT_EQ(building->getTargetCount(), 1);
    EXPECT_EQ(building->getTarget(0)->getRowId(), 10);
    EXPECT_NE(tree.findTarget(12), nullptr) << "the same name in another location";
}

TEST(JobTree, EachWireGoesToItsListInRowOrderTheFirstOfANameWinning) {
    // Wires of two lists interleaved, a second "W2" in one list, and wires of a mask target, of a target
    // refused for its name, of a target without a location and of no target at all.
    JobTree tree;
    tree.build({{1, 0, "Room"}},
               {{10, 1, "A", 1, 0},
                {11, 1, "B", 1, 0},
                {12, 1, "C", 0, 0xFF},
                {13, 1, "A", 1, 0},
                {14, 99, "D", 1, 0}},
               {{20, 10, "W2"},
                {21, 11, "W1"},
                {22, 10, "W1"},
                {23, 10, "W2"},
                {24, 12, "X"},
                {25, 13, "Y"},
                {26, 14, "Z"},
                {27, 77, "Q"},
                {28, 11, "W2"}});
    const LocationNode* room = tree.root()->findLocation("Room");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->getTargetCount(), 3);
    const auto wiresOf = [&](std::int64_t target) {
        std::vector<std::pair<std::int64_t, std::string>> out;
        const auto* list = dynamic_cast<const WireListTarget*>(tree.findTarget(target));
        for (int i = 0; list && i < list->getWireCount(); ++i)
            out.emplace_back(list->getWire(i)->getRowId(), list->getWire(i)->nameRef());
        return out;
    };
    using Wires = std::vector<std::pair<std::int64_t, std::string>>;
    EXPECT_EQ(wiresOf(10), (Wires{{20, "W2"}, {22, "W1"}}));
    EXPECT_EQ(wiresOf(11), (Wires{{21, "W1"}, {28, "W2"}}));
    EXPECT_EQ(tree.findTarget(13), nullptr);
    EXPECT_EQ(tree.findTarget(14), nullptr);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(dynamic_cast<const WireListTarget*>(tree.findTarget(10))->getWire(i)->getParent(),
                  tree.findTarget(10));
}

TEST(JobTree, ListsRefuseDuplicatesAndBadIndexes) {
    LocationNode parent("p", 0);
    auto a = std::make_unique<LocationNode>("a", 1);
    auto a2 = std::make_unique<LocationNode>("a", 2);
    LocationNode* rawA = a.get();
    EXPECT_TRUE(parent.addLocation(a));
    EXPECT_EQ(a, nullptr);
    EXPECT_FALSE(parent.addLocation(a2));
    ASSERT_NE(a2, nullptr) << "a refused node stays with the caller";
    auto b = std::make_unique<LocationNode>("b", 3);
    EXPECT_FALSE(parent.insertLocation(b, 2));
    EXPECT_FALSE(parent.insertLocation(b, -1));
    EXPECT_TRUE(parent.insertLocation(b, 1)) << "index count appends";
    EXPECT_EQ(parent.getLocation(1)->nameRef(), "b");
    EXPECT_EQ(parent.getLocation(2), nullptr);
    EXPECT_EQ(parent.getLocation(-1), nullptr);

    // Moving a location under its own descendant is refused.
    auto child = std::make_unique<LocationNode>("child", 4);
    LocationNode* rawChild = child.get();
    ASSERT_TRUE(rawA->addLocation(child));
    std::unique_ptr<LocationNode> detached = rawA->detach();
    ASSERT_EQ(detached.get(), rawA);
    EXPECT_EQ(rawA->getParent(), nullptr);
    EXPECT_FALSE(rawChild->addLocation(detached));
    ASSERT_NE(detached, nullptr);

    WireListTarget list("t", 5);
    auto w1 = std::make_unique<WireNode>("w", 6);
    auto w2 = std::make_unique<WireNode>("w", 7);
    std::unique_ptr<WireNode> none;
    EXPECT_EQ(list.addWire(w1), 0);
    EXPECT_EQ(list.addWire(w2), -1);
    EXPECT_EQ(list.addWire(none), 0);
    EXPECT_EQ(list.getWireCount(), 1);
}

TEST(JobTree, ClearResetsCurrentSelectionBeforeNodesGo) {
    JobTree tree;
    tree.build({{1, 0, "A"}, {2, 1, "B"}}, {{3, 2, "T", 0, 0x03}}, {});
    std::uint8_t seenMask = 0;
    CurrentTarget::setAvailableWiresSink([&](std::uint8_t mask) { seenMask = mask; });
    JobTreeNode* target = tree.findTarget(3);
    CurrentTarget::instance().set(target, 1);
    EXPECT_EQ(seenMask, 0x03);
    seenMask = 0;
    EXPECT_EQ(CurrentTarget::instance().set(target, 1), 1);
    EXPECT_EQ(seenMask, 0) << "the same target again leaves the wire map alone";
    CurrentLocation::instance().set(target->parentLocation(), 1);
    tree.clear();
    EXPECT_EQ(CurrentTarget::instance().get(), nullptr);
    EXPECT_EQ(seenMask, 255) << "no target: all eight wires";
    EXPECT_EQ(CurrentLocation::instance().get(), tree.root());
    EXPECT_EQ(tree.root()->getLocationCount(), 0);
    CurrentTarget::setAvailableWiresSink(nullptr);
    CurrentLocation::instance().set(nullptr, 0);
}

TEST(JobTree, AVeryDeepChainLoadsSearchesAndClears) {
    // A damaged file can nest locations as deep as it has rows. On a 1 MiB stack, 40,000 levels are
    // far more than a walk that recursed per level could take.
    constexpr int kDepth = 40000;
    onSmallStack(std::size_t{1} << 20, [] {
        LocationRowArray rows;
        rows.reserve(kDepth);
        for (int i = 1; i <= kDepth; ++i)
            rows.push_back({i, i - 1, "L"});
        JobTree tree;
        tree.build(rows, {{kDepth + 1, kDepth, "Deepest target", 0, 1}}, {});
        JobTreeNode* target = tree.findTarget(kDepth + 1);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(JobTree::locationContainsTarget(tree.root()->getLocation(0), target), 1);

        // Export writes it all.
        TempDir dir;
        sqlite3* db = DBUtility::open(dir.file("deep.VRN"));
        ASSERT_EQ(SaveJobTreeOp(tree.root()).runSync(db, 1), 1);
        LocationRowArray saved;
        ASSERT_TRUE(LocationTable::listAll(db, nullptr, saved));
        EXPECT_EQ(saved.size(), static_cast<std::size_t>(kDepth));
        DBUtility::close(db);
        tree.clear();
        EXPECT_EQ(tree.root()->getLocationCount(), 0);
    });
}

// The loaded tree's nodes share one block: after the load they are changed, moved, taken out and
// kept, deleted and added to as any others, the tree cleared and loaded again.
TEST(JobTree, ALoadedTreeTakesEditsClearsAndLoadsAgain) {
    const LocationRowArray locations{{1, 0, "Building"}, {2, 1, "Room 1"}, {3, 1, "Room 2"}, {4, 0, "Annex"}};
    const TargetRowArray targets{{10, 2, "Jack", 0, 0x0F}, {11, 2, "Panel", 1, 0}, {12, 3, "Panel", 1, 0}};
    const WireRowArray wires{{20, 11, "Red"}, {21, 11, "Blue"}, {22, 12, "Green"}};
    JobTree tree;
    std::unique_ptr<LocationNode> keptRoom;
    std::unique_ptr<JobTreeNode> keptTarget;
    for (int load = 0; load < 3; ++load) {
        tree.build(locations, targets, wires);
        LocationNode* building = tree.root()->findLocation("Building");
        ASSERT_NE(building, nullptr);
        ASSERT_EQ(building->getLocationCount(), 2);
        auto* panel = dynamic_cast<WireListTarget*>(tree.findTarget(11));
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->getWireCount(), 2);

        // Edits after the load: a wire deleted and one added, a target deleted, a location added.
        panel->removeWire(panel->getWire(0), true);
        ASSERT_EQ(panel->getWireCount(), 1);
        auto added = std::make_unique<WireNode>("White", 0);
        EXPECT_EQ(panel->addWire(added), 1);
        EXPECT_EQ(panel->getWireCount(), 2);
        building->getLocation(0)->removeTargetAt(0, true);
        auto extraRoom = std::make_unique<LocationNode>("Room 3", 0);
        ASSERT_TRUE(building->addLocation(extraRoom));
        // A location moved to the top, and one taken out and kept past the clear (and the next loads).
        std::unique_ptr<LocationNode> moved = building->getLocation(1)->detach();
        ASSERT_TRUE(tree.root()->addLocation(moved));
        keptRoom = building->getLocation(0)->detach();
        keptTarget = LocationNode::detach(tree.findTarget(12));
        ASSERT_NE(keptTarget, nullptr);

        tree.clear();
        EXPECT_EQ(tree.root()->getLocationCount(), 0);
        ASSERT_NE(keptRoom, nullptr);
        EXPECT_EQ(keptRoom->nameRef(), "Room 1");
        ASSERT_EQ(keptRoom->getTargetCount(), 1);
        EXPECT_EQ(static_cast<WireListTarget*>(keptRoom->getTarget(0))->getWire(1)->nameRef(), "White");
        EXPECT_EQ(static_cast<WireListTarget*>(keptTarget.get())->getWire(0)->nameRef(), "Green");
    }
    keptRoom.reset();
    keptTarget.reset();
}

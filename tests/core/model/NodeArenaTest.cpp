#include "core/model/NodeArena.h"

#include "core/model/LocationNode.h"
#include "core/model/WireListTarget.h"
#include "core/model/WireMaskTarget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Room for exactly these nodes: two locations, a target of each kind, two wires.
std::size_t roomForSmallTree() {
    return 2 * NodeArena::roomFor<LocationNode>() + NodeArena::roomFor<WireMaskTarget>() +
           NodeArena::roomFor<WireListTarget>() + 2 * NodeArena::roomFor<WireNode>();
}

} // namespace

// The nodes placed in one block are owned and deleted as nodes made by new: in any order, some kept
// after the maker is done and after the tree that held them is gone; the sanitized build sees any
// place freed twice, used after the block went, or a block never freed.
TEST(NodeArena, NodesOutliveTheirMakerAndTheBlockGoesWithTheLast) {
    std::unique_ptr<LocationNode> kept;
    std::unique_ptr<WireNode> keptWire;
    {
        NodeArena::Handle arena = NodeArena::create(roomForSmallTree());
        std::unique_ptr<LocationNode> top = arena->make<LocationNode>("Top", 1);
        std::unique_ptr<LocationNode> room = arena->make<LocationNode>("Room", 2);
        std::unique_ptr<JobTreeNode> mask = arena->make<WireMaskTarget>("Mask", 0x0F, 3);
        auto list = arena->make<WireListTarget>("List", 4);
        std::unique_ptr<WireNode> red = arena->make<WireNode>("Red", 5);
        std::unique_ptr<WireNode> blue = arena->make<WireNode>("Blue", 6);
        ASSERT_EQ(list->insertWire(red, 0), 0);
        ASSERT_EQ(list->insertWire(blue, 1), 1);
        std::unique_ptr<JobTreeNode> listTarget = std::move(list);
        ASSERT_TRUE(room->addTarget(mask));
        ASSERT_TRUE(room->addTarget(listTarget));
        ASSERT_TRUE(top->addLocation(room));
        // One more than the block holds comes from the heap, and goes back there.
        std::unique_ptr<WireNode> extra = arena->make<WireNode>("Extra", 7);
        EXPECT_EQ(extra->nameRef(), "Extra");

        // A wire and a location taken out and kept; the rest destroyed with its tree.
        auto* panel = static_cast<WireListTarget*>(top->getLocation(0)->getTarget(1));
        keptWire = panel->removeWire(panel->getWire(1), false);
        kept = top->removeLocationAt(0, false);
        kept->removeTargetAt(0, true);
        top.reset();
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->nameRef(), "Room");
    ASSERT_EQ(kept->getTargetCount(), 1);
    EXPECT_EQ(static_cast<WireListTarget*>(kept->getTarget(0))->getWire(0)->nameRef(), "Red");
    EXPECT_EQ(keptWire->nameRef(), "Blue");
    kept.reset();
    keptWire.reset(); // the last node: the block goes
}

TEST(NodeArena, AnEmptyBlockGoesWithItsMaker) {
    NodeArena::Handle arena = NodeArena::create(0);
    std::unique_ptr<LocationNode> onItsOwn = arena->make<LocationNode>("Heap", 1);
    arena.reset();
    EXPECT_EQ(onItsOwn->nameRef(), "Heap");
}

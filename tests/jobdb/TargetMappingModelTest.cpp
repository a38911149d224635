// The tree edits of the mapping dialog on a real job file, checked with the sqlite3 tool.

#include "jobdb/TargetMappingModel.h"

#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "core/model/WireListTarget.h"
#include "core/model/WireMaskTarget.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/JobTree.h"
#include "jobdb/SequenceGlobals.h"

#include "tests/jobdb/UiFixture.h"

#include <sqlite3.h>

using namespace jobdb;
using Move = TargetMappingModel::Move;

namespace {

// Each test starts on a newly created job file. A TargetMappingModel edits JobTree's singleton
// root over that database's handle.
class Mapping : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_EQ(JobDatabase::instance().create("\\CF\\map.VRN", 0), 1);
        // The model is built after create, so it gets the new file's root and handle.
        model_ = std::make_unique<TargetMappingModel>(JobTree::instance().root(), JobDatabase::instance().getHandle());
    }
    void TearDown() override {
        // The sink lambdas capture test locals by reference and the live sequence may point into
        // this tree, so both are reset before the model and database go.
        CurrentTarget::setAvailableWiresSink(nullptr);
        LiveSequence.resetIdentity();
        model_.reset();
        JobDatabase::instance().close();
        UiFixture::TearDown();
    }
    // Output from the sqlite3 tool has rows joined by newlines and columns joined by semicolons.
    std::string rows(const char* sql) { return sqlite3Cli(host("CF/map.VRN"), sql); }
    TargetMappingModel& model() { return *model_; }
    LocationNode* root() { return JobTree::instance().root(); }

    std::unique_ptr<TargetMappingModel> model_;
};

} // namespace

TEST_F(Mapping, AddRenameMoveAndDeleteReachTheFile) {
    LocationNode* building = model().addLocation(root(), "Building");
    LocationNode* annex = model().addLocation(root(), "Annex");
    ASSERT_TRUE(building && annex);
    // Adding a location makes it current, so after Annex the current location is Annex.
    EXPECT_EQ(CurrentLocation::instance().get(), annex);
    LocationNode* floor = model().addLocation(building, "Floor");
    std::uint8_t applied = 0;
    CurrentTarget::setAvailableWiresSink([&](std::uint8_t m) { applied = m; });
    // false gives a mask target; adding it makes it current and sends its mask to the wire sink.
    JobTreeNode* desk = model().addTarget(floor, "Desk", false, 0x0F);
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(CurrentTarget::instance().get(), desk);
    EXPECT_EQ(applied, 0x0F);
    // Top-level locations store parent 0, and Floor stores Building's row id.
    EXPECT_EQ(rows("SELECT NAME, P_LOCATION FROM T_LOCATIONS ORDER BY ROWID;"),
              "Building;0\nAnnex;0\nFloor;" + std::to_string(building->getRowId()));
    EXPECT_EQ(rows("SELECT NAME, AVAIL_WIRES FROM T_TARGETS;"), "Desk;15");

    // Drag the target to Annex; then onto a sibling target (its location): refused, it is there.
    ASSERT_EQ(model().move(desk, annex), Move::Moved);
    EXPECT_EQ(desk->parentLocation(), annex);
    EXPECT_EQ(rows("SELECT P_LOCATION FROM T_TARGETS;"), std::to_string(annex->getRowId()));
    JobTreeNode* jack = model().addTarget(annex, "Jack", false, 0xFF);
    // Jack's location is Annex, where Desk already is, so the drop is refused.
    EXPECT_EQ(model().move(desk, jack), Move::Refused);
    // A drop on a target means its location.
    EXPECT_EQ(model().move(desk, model().addTarget(floor, "Wall", false, 1)), Move::Moved);
    EXPECT_EQ(desk->parentLocation(), floor);

    // Locations: not into their own subtree, not onto their parent, onto the root to the top.
    EXPECT_EQ(model().move(building, floor), Move::Refused);
    EXPECT_EQ(model().move(floor, building), Move::Refused);
    EXPECT_EQ(model().move(root(), annex), Move::Refused);
    EXPECT_EQ(model().move(floor, root()), Move::Moved);
    EXPECT_EQ(rows("SELECT P_LOCATION FROM T_LOCATIONS WHERE NAME='Floor';"), "0");
    // Not a target onto the root; not a same-named one.
    EXPECT_EQ(model().move(desk, root()), Move::Refused);
    model().addTarget(annex, "Desk", false, 3);
    EXPECT_EQ(model().move(desk, annex), Move::Refused);

    // Rename and change the mask: the wire map takes it only for the current target.
    CurrentTarget::instance().set(jack, 0);
    applied = 0;
    ASSERT_TRUE(model().editTarget(desk, "Desk 2", 0x03));
    EXPECT_EQ(applied, 0);
    CurrentTarget::instance().set(desk, 0);
    EXPECT_EQ(applied, 0x03);
    ASSERT_TRUE(model().editTarget(desk, "Desk 2", 0x00)); // a mask of 0 is kept
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(rows("SELECT AVAIL_WIRES FROM T_TARGETS WHERE NAME='Desk 2';"), "0");
    // The name is stored with its apostrophe; the query doubles it only to write it as an SQL
    // literal.
    ASSERT_TRUE(model().renameLocation(annex, "Annex O'Neil"));
    EXPECT_EQ(rows("SELECT count(*) FROM T_LOCATIONS WHERE NAME='Annex O''Neil';"), "1");

    // Delete the location that holds the live sequence's target: emptied, target forgotten.
    LiveSequence.setIdentity("seq", 4, {}, jack, 0);
    JobTreeNode* remembered = jack;
    EXPECT_EQ(TargetMappingModel::deletePrompt(annex), "Delete location 'Annex O'Neil' and all associated test data?");
    // remove clears both the caller's pointer and the live sequence's target because Annex held
    // Jack. Desk 2 and Wall in Floor remain, hence two targets.
    ASSERT_TRUE(model().remove(annex, remembered));
    EXPECT_EQ(remembered, nullptr);
    EXPECT_EQ(LiveSequence.getTarget(), nullptr);
    EXPECT_EQ(rows("SELECT count(*) FROM T_TARGETS;"), "2");
    // The root cannot be removed.
    EXPECT_FALSE(model().remove(root(), remembered));
}

TEST_F(Mapping, WireListTargetsAndTheirWires) {
    LocationNode* room = model().addLocation(root(), "Room");
    // true gives a wire-list target, which holds named wires instead of a mask.
    JobTreeNode* panel = model().addTarget(room, "Panel", true, 0);
    ASSERT_EQ(panel->hasWireList(), 1);
    WireNode* red = model().addWire(panel, "Red");
    ASSERT_NE(red, nullptr);
    // wireNameTaken skips the wire passed third, so a wire may keep its own name; with nullptr,
    // any wire of that name counts.
    EXPECT_TRUE(TargetMappingModel::wireNameTaken(panel, "Red", nullptr));
    EXPECT_FALSE(TargetMappingModel::wireNameTaken(panel, "Red", red));
    ASSERT_TRUE(model().renameWire(red, "Blue"));
    EXPECT_EQ(rows("SELECT NAME FROM T_WIRES;"), "Blue");
    EXPECT_EQ(TargetMappingModel::deletePrompt(red), "Delete wire 'Blue' and all associated test data?");
    // remove takes a pointer to clear even when no target is remembered.
    JobTreeNode* none = nullptr;
    ASSERT_TRUE(model().remove(red, none));
    EXPECT_EQ(rows("SELECT count(*) FROM T_WIRES;"), "0");
    EXPECT_FALSE(model().canDrag(root()));
    EXPECT_TRUE(model().canDrag(panel));
}

TEST_F(Mapping, AFailingDatabaseLeavesTheTreeAndTheLiveSequenceAlone) {
    LocationNode* room = model().addLocation(root(), "Room");
    JobTreeNode* desk = model().addTarget(room, "Desk", false, 0xFF);
    LocationNode* other = model().addLocation(root(), "Other");
    LiveSequence.setIdentity("seq", 4, {}, desk, 0);
    JobTreeNode* remembered = desk;
    // From now on the connection refuses every write, as a write-protected card does.
    ASSERT_EQ(sqlite3_exec(JobDatabase::instance().getHandle(), "PRAGMA query_only=ON;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    TargetMappingModel& readOnly = model();
    LocationNode* r = root();
    // Each failed edit returns null or false and leaves its message in message().
    EXPECT_EQ(readOnly.addLocation(r, "New"), nullptr);
    EXPECT_EQ(readOnly.message(), "Error adding location to job database.");
    EXPECT_EQ(readOnly.addTarget(room, "T", false, 1), nullptr);
    EXPECT_EQ(readOnly.message(), "Error adding target to job database.");
    EXPECT_FALSE(readOnly.renameLocation(room, "Renamed"));
    EXPECT_EQ(readOnly.message(), "Error updating job database.");
    // A database failure reports Failed, not Refused, and Desk stays in Room.
    EXPECT_EQ(readOnly.move(desk, other), Move::Failed);
    EXPECT_EQ(desk->parentLocation(), room);
    EXPECT_FALSE(readOnly.remove(room, remembered));
    EXPECT_EQ(remembered, desk);
    EXPECT_EQ(LiveSequence.getTarget(), desk);
    EXPECT_EQ(room->nameRef(), "Room");
    // Room and Other are still the only top-level locations: nothing was added or removed.
    EXPECT_EQ(r->getLocationCount(), 2);
    // Writes are allowed again before TearDown closes the database.
    sqlite3_exec(JobDatabase::instance().getHandle(), "PRAGMA query_only=OFF;", nullptr, nullptr, nullptr);
}

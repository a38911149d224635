/*
 * Tests call the table helpers directly on a raw connection to a fresh file that SetUp opens,
 * passing nullptr as the second argument of every call. They check that awkward names round-trip
 * unchanged and that a name is unique under its parent. They also check listing order and masks,
 * listings of whole tables whose row ids are odd, and that reads on an empty file create no
 * tables.
 */
#include "jobdb/DBUtility.h"
#include "jobdb/JobNoteTable.h"
#include "jobdb/LocationTable.h"
#include "jobdb/TargetTable.h"
#include "jobdb/VersionTable.h"
#include "jobdb/WireTable.h"

#include "tests/jobdb/UiFixture.h"

#include <sqlite3.h>

#include <iterator>
#include <set>

using namespace jobdb;

namespace {

class Tables : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        path_ = host("t.VRN");
        db_ = DBUtility::open(path_);
        ASSERT_NE(db_, nullptr);
    }
    void TearDown() override {
        DBUtility::close(db_);
        UiFixture::TearDown();
    }
    std::string path_;
    sqlite3* db_ = nullptr;
};

// The names are quotes, SQL punctuation, format specifiers, non-ASCII text and the empty string.
// All are distinct, so the set comparisons below also catch a lost row.
const char* const kHostileNames[] = {
    "O'Brien's \"shed\"", "100% -- done", "'); DROP TABLE T_LOCATIONS; --", "a;b;c", "Zürich µ", "%s%d%n", "",
};

} // namespace

TEST_F(Tables, HostileNamesAreStoredAndReadBackVerbatim) {
    std::int64_t parent = 0;
    // Every name goes under "top", so listing by that parent sees only these rows.
    ASSERT_TRUE(LocationTable::insert(db_, nullptr, 0, "top", parent));
    for (const char* name : kHostileNames) {
        std::int64_t id = 0;
        ASSERT_TRUE(LocationTable::insert(db_, nullptr, parent, name, id)) << name;
        // The target reuses id as its out-parameter, so each wire is inserted under the target
        // just made.
        ASSERT_TRUE(TargetTable::insert(db_, nullptr, parent, name, 0, 0x5A, id)) << name;
        ASSERT_TRUE(WireTable::insert(db_, nullptr, id, name, id)) << name;
    }
    LocationRowArray locations;
    ASSERT_TRUE(LocationTable::list(db_, nullptr, locations, parent));
    // All seven rows come back; the sets ignore order but must match byte for byte.
    ASSERT_EQ(locations.size(), std::size(kHostileNames));
    std::set<std::string> expected(std::begin(kHostileNames), std::end(kHostileNames));
    std::set<std::string> seen;
    for (const auto& row : locations)
        seen.insert(row.name);
    EXPECT_EQ(seen, expected);
    TargetRowArray targets;
    ASSERT_TRUE(TargetTable::list(db_, nullptr, targets, parent));
    ASSERT_EQ(targets.size(), std::size(kHostileNames));
    seen.clear();
    for (const auto& row : targets)
        seen.insert(row.name);
    EXPECT_EQ(seen, expected);
    // T_LOCATIONS still exists after the "DROP TABLE" name was stored, and every wire insert
    // landed.
    EXPECT_EQ(sqlite3Cli(path_, "SELECT count(*) FROM sqlite_master WHERE name='T_LOCATIONS';"), "1");
    EXPECT_EQ(sqlite3Cli(path_, "SELECT count(*) FROM T_WIRES;"), std::to_string(std::size(kHostileNames)));

    std::string note;
    // The note holding the "DROP TABLE" text loads back verbatim.
    ASSERT_TRUE(JobNoteTable().save(db_, nullptr, kHostileNames[2]));
    ASSERT_TRUE(JobNoteTable().load(db_, nullptr, note));
    EXPECT_EQ(note, kHostileNames[2]);
}

TEST_F(Tables, DuplicateNameFailsAndKeepsTheOldRow) {
    std::int64_t first = 0, second = 0, child = 0;
    ASSERT_TRUE(LocationTable::insert(db_, nullptr, 0, "Floor 1", first));
    ASSERT_TRUE(LocationTable::insert(db_, nullptr, first, "Room", child));
    // The same parent and name fails, while a name that differs only in case succeeds.
    EXPECT_FALSE(LocationTable::insert(db_, nullptr, 0, "Floor 1", second));
    EXPECT_TRUE(LocationTable::insert(db_, nullptr, 0, "floor 1", second)) << "names compare exactly";
    LocationRowArray rows;
    ASSERT_TRUE(LocationTable::list(db_, nullptr, rows, first));
    // Floor 1 still has its single child, under the child's original id.
    ASSERT_EQ(rows.size(), 1u) << "the old row and its child keep their ids";
    EXPECT_EQ(rows[0].rowId, child);
    // Renaming `second` onto a name already taken under the same parent fails.
    EXPECT_FALSE(LocationTable::update(db_, nullptr, 0, "Floor 1", second)) << "a rename onto a taken name";
}

TEST_F(Tables, ListingsTopLevelAllAndMasks) {
    std::int64_t a = 0, b = 0, t = 0;
    ASSERT_TRUE(LocationTable::insert(db_, nullptr, 0, "B", a));
    ASSERT_TRUE(LocationTable::insert(db_, nullptr, a, "A", b));
    LocationRowArray rows;
    // Parent 0 gives only B; listAll gives both, sorted by name, so A, whose parent is B, comes
    // first.
    ASSERT_TRUE(LocationTable::list(db_, nullptr, rows, 0));
    EXPECT_EQ(rows.size(), 1u) << "parent 0 lists the top level only";
    ASSERT_TRUE(LocationTable::listAll(db_, nullptr, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "A") << "ordered by name";
    EXPECT_EQ(rows[0].parentLocationId, a);

    ASSERT_TRUE(TargetTable::insert(db_, nullptr, a, "mask", 0, 300, t));
    ASSERT_TRUE(TargetTable::insert(db_, nullptr, a, "list", 1, 255, t));
    ASSERT_TRUE(TargetTable::insert(db_, nullptr, a, "ok", 0, 0x81, t));
    TargetRowArray targets;
    ASSERT_TRUE(TargetTable::list(db_, nullptr, targets, a));
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].name, "list");
    // The type-1 target was stored with 255 but reads as 0. 300 does not fit a mask and reads as
    // 0, while 0x81 is kept. Listing is by name: list, mask, ok.
    EXPECT_EQ(targets[0].availableWires, 0);
    EXPECT_EQ(targets[1].name, "mask");
    EXPECT_EQ(targets[1].availableWires, 0) << "300 is no mask";
    EXPECT_EQ(targets[2].availableWires, 0x81);
}

TEST_F(Tables, AWholeTableListsEveryRowWhateverItsRowIds) {
    // Row ids as a foreign or edited file can hold them: below one, far apart, and the largest possible;
    // each table's listing makes room from its largest id, which here says nothing of its row count.
    ASSERT_TRUE(LocationTable::create(db_, nullptr) && TargetTable::create(db_, nullptr) &&
                WireTable::create(db_, nullptr));
    // Expected order is by name, not by rowid: a (0), b (the largest 64-bit value), c (-7).
    ASSERT_TRUE(DBUtility::exec(db_, "INSERT INTO T_LOCATIONS (ROWID, P_LOCATION, NAME) VALUES "
                                     "(-7, 0, 'c'), (0, 0, 'a'), (9223372036854775807, 0, 'b');"));
    ASSERT_TRUE(DBUtility::exec(db_, "INSERT INTO T_TARGETS (ROWID, P_LOCATION, NAME, TYPE, AVAIL_WIRES) "
                                     "VALUES (3, 0, 'y', 1, 0), (3000000, 0, 'x', 1, 0);"));
    ASSERT_TRUE(DBUtility::exec(db_, "INSERT INTO T_WIRES (ROWID, P_TARGET, NAME) VALUES (-1, 3, 'w2'), "
                                     "(2000000, 3, 'w1'), (5, 3, 'w3');"));
    LocationRowArray locations;
    ASSERT_TRUE(LocationTable::listAll(db_, nullptr, locations));
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0].rowId, 0);
    EXPECT_EQ(locations[1].rowId, 9223372036854775807);
    EXPECT_EQ(locations[2].rowId, -7);
    TargetRowArray targets;
    ASSERT_TRUE(TargetTable::listAll(db_, nullptr, targets));
    ASSERT_EQ(targets.size(), 2u);
    // x comes before y, so the first target is the one with rowid 3000000.
    EXPECT_EQ(targets[0].rowId, 3000000);
    WireRowArray wires;
    ASSERT_TRUE(WireTable::listAll(db_, nullptr, wires));
    ASSERT_EQ(wires.size(), 3u);
    // w1, w2, w3 by name gives the rowids 2000000, -1, 5.
    EXPECT_EQ(wires[0].rowId, 2000000);
    EXPECT_EQ(wires[1].rowId, -1);
    EXPECT_EQ(wires[2].rowId, 5);
}

TEST_F(Tables, VersionNoteAndReadsThatDoNotWrite) {
    std::int32_t version = -1;
    std::string note = "x";
    // On an empty file the load succeeds and overwrites "x" with an empty note.
    ASSERT_TRUE(JobNoteTable().load(db_, nullptr, note));
    EXPECT_EQ(note, "");
    LocationRowArray rows;
    EXPECT_TRUE(LocationTable::listAll(db_, nullptr, rows)) << "a missing table lists as empty";
    // No table exists afterwards, so neither read created one.
    EXPECT_EQ(sqlite3Cli(path_, "SELECT count(*) FROM sqlite_master;"), "0") << "reads created tables";

    // Getting the version fails while there is no version row.
    EXPECT_FALSE(VersionTable().get(db_, nullptr, version)) << "no version row";
    ASSERT_TRUE(VersionTable().set(db_, nullptr, 2002));
    ASSERT_TRUE(VersionTable().set(db_, nullptr, kSchemaVersion));
    ASSERT_TRUE(VersionTable().get(db_, nullptr, version));
    EXPECT_EQ(version, 2002);
    // After two sets the client prints a single row, 2002, so a second set replaces the row
    // instead of adding one.
    EXPECT_EQ(sqlite3Cli(path_, "SELECT * FROM T_VERSION;"), "2002");
    // The text value makes the version read fail.
    ASSERT_TRUE(DBUtility::exec(db_, "UPDATE T_VERSION SET VERSION='text';"));
    EXPECT_FALSE(VersionTable().get(db_, nullptr, version)) << "a version that is not an integer";
}

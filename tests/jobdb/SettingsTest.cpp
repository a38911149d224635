/*
 * Checks the settings file through SettingsDB and RegistryTable, using the fixture's registry and
 * the process's device clock. Saves copy registry values into T_REGISTRY rows, which the tests
 * read back with the sqlite3 tool. Restores read the rows, write them into the registry and apply
 * the zone to the clock. QuickRestoreTimeZoneOp ends the restore's closing pause as soon as it
 * begins, so restores return at once. TearDown closes the shared SettingsDB connection and puts
 * the clock's zone back, so no test inherits another's handle or zone.
 */
#include "core/util/RegistryHelpers.h"
#include "jobdb/DBUtility.h"
#include "jobdb/RegistryTable.h"
#include "jobdb/RestoreTimeZoneOp.h"
#include "jobdb/SettingsDB.h"
#include "jobdb/SettingsKeys.h"

#include "tests/jobdb/QuickRestoreTimeZoneOp.h"
#include "tests/jobdb/UiFixture.h"

#include "platform/base/DeviceClock.h"

using namespace jobdb;
using namespace jobdb::SettingsKeys;

namespace {

class Settings : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The file's path on the host, so the sqlite3 tool can inspect the rows that the test's
        // own connection wrote.
        file_ = host("kzo/settings.db");
        // Read before the test body runs, because the clock is a process-wide singleton that a
        // restore changes.
        zoneBefore_ = plat::DeviceClock::instance().getTimeZone();
    }
    // A restore applies its zone to the process's clock: later tests get back the zone they had.
    void TearDown() override {
        // A second getHandle keeps the first handle, so without this close a later test would be
        // handed this test's connection.
        SettingsDB::instance().close();
        plat::DeviceClock::instance().setTimeZone(zoneBefore_);
        UiFixture::TearDown();
    }
    // The return value of regReadString is not checked; the test compares only the string.
    static std::string zoneNow() {
        std::string zone;
        core::regReadString(plat::HKEY_LOCAL_MACHINE, kTimeZonesKey, kCurrentZone, zone);
        return zone;
    }
    std::string file_;
    plat::TimeZoneInformation zoneBefore_;
};

} // namespace

TEST_F(Settings, TimeZoneAndCalibrationRoundTripThroughTheFile) {
    // AutoDST is saved as 0, so that the read further down can tell a restored 0 from its preset
    // 9.
    core::regWriteDword(plat::HKEY_LOCAL_MACHINE, kClockKey, kAutoDst, 0);
    core::regWriteString(plat::HKEY_LOCAL_MACHINE, kTimeZonesKey, kCurrentZone, "Tokyo Standard Time");
    core::regWriteString(plat::HKEY_LOCAL_MACHINE, kTouchKey, kCalibrationData, "512,512 100,100 924,100");
    // Each save returns 1 and copies its registry values into rows of T_REGISTRY.
    ASSERT_EQ(SettingsDB::instance().saveTimeZone(), 1);
    ASSERT_EQ(SettingsDB::instance().saveTouchCalibration(), 1);

    EXPECT_EQ(sqlite3Cli(file_, "PRAGMA encoding;"), "UTF-16le");
    // Sorted by SUBKEY, the rows come out as touch, clock, then time zones. The DWORD is stored as
    // an integer, and both strings are stored as blobs.
    EXPECT_EQ(
        sqlite3Cli(file_,
                   "SELECT HKEY, SUBKEY, VALUENAME, TYPE, typeof(VALUE) FROM T_REGISTRY ORDER BY SUBKEY;"),
        "-2147483646;HARDWARE\\DEVICEMAP\\TOUCH;CalibrationData;1;blob\n"
        "-2147483646;Software\\Microsoft\\Clock;AutoDST;4;integer\n"
        "-2147483646;Time Zones;@;1;blob");
    // "Tokyo" as UTF-16LE code units, no terminator.
    EXPECT_EQ(sqlite3Cli(file_, "SELECT substr(hex(VALUE), 1, 20) FROM T_REGISTRY WHERE VALUENAME='@';"),
              "54006F006B0079006F00");

    // The live zone is changed after the save, so the restore can only have taken Tokyo from the
    // file.
    core::regWriteString(plat::HKEY_LOCAL_MACHINE, kTimeZonesKey, kCurrentZone, "Elsewhere");
    sqlite3* db = nullptr;
    ASSERT_EQ(SettingsDB::instance().getHandle(db), 1);
    QuickRestoreTimeZoneOp restore;
    // run returns 1 even though shouldStop asks to stop once the pause reaches kShowMs.
    EXPECT_EQ(restore.run(db, 1), 1) << "a Cancel during the pause does not undo an applied zone";
    SettingsDB::instance().close();
    EXPECT_EQ(zoneNow(), "Tokyo Standard Time");
    std::uint32_t autoDst = 9;
    // The value is preset to 9, so the check below fails if the read leaves it untouched.
    ASSERT_TRUE(core::regReadDword(plat::HKEY_LOCAL_MACHINE, kClockKey, kAutoDst, &autoDst));
    EXPECT_EQ(autoDst, 0u);
    // Bias is UTC minus local time in minutes: Tokyo at UTC+9 gives -540. This shows the zone
    // reached the clock and not only the registry.
    EXPECT_EQ(plat::DeviceClock::instance().getTimeZone().Bias, -540);
    EXPECT_EQ(plat::DeviceClock::instance().getTimeZone().StandardName, "Tokyo Standard Time");
}

TEST_F(Settings, RestoreFallsBackToCentralAndRefusesUnknownZones) {
    // No T_REGISTRY at all: the defaults, with the closing pause.
    ASSERT_EQ(SettingsDB::instance().restoreTimeZone(), 1);
    EXPECT_EQ(zoneNow(), "Central Standard Time");
    EXPECT_EQ(sqlite3Cli(file_, "SELECT count(*) FROM T_REGISTRY;"), "0");

    sqlite3* db = nullptr;
    ASSERT_EQ(SettingsDB::instance().getHandle(db), 1);
    sqlite3* again = nullptr;
    ASSERT_EQ(SettingsDB::instance().getHandle(again), 1);
    EXPECT_EQ(again, db) << "a second getHandle keeps the first handle";
    RegistryTable table;
    // A zone name that no known zone matches, stored straight into the file.
    ASSERT_TRUE(
        table.setString(db, nullptr, plat::HKEY_LOCAL_MACHINE, kTimeZonesKey, kCurrentZone, "Atlantis Time"));
    // Tokyo is put in the registry so the next check can see that the refused restore left it in
    // place.
    core::regWriteString(plat::HKEY_LOCAL_MACHINE, kTimeZonesKey, kCurrentZone, "Tokyo Standard Time");
    QuickRestoreTimeZoneOp restore;
    EXPECT_EQ(restore.run(db, 1), 0);
    EXPECT_EQ(zoneNow(), "Tokyo Standard Time") << "an unknown zone is never written";

    // The empty string is stored as NULL, as the typeof check shows, and a NULL zone falls back to
    // Central just as a missing row does.
    ASSERT_TRUE(table.setString(db, nullptr, plat::HKEY_LOCAL_MACHINE, kTimeZonesKey, kCurrentZone, ""));
    EXPECT_EQ(sqlite3Cli(file_, "SELECT typeof(VALUE) FROM T_REGISTRY WHERE VALUENAME='@';"), "null");
    QuickRestoreTimeZoneOp fallback;
    EXPECT_EQ(fallback.run(db, 1), 1);
    EXPECT_EQ(zoneNow(), "Central Standard Time");
}

TEST_F(Settings, RegistryTableValues) {
    sqlite3* db = nullptr;
    ASSERT_EQ(SettingsDB::instance().getHandle(db), 1);
    RegistryTable table;
    const std::uint8_t sixteen[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // A binary of length 0 is refused.
    EXPECT_FALSE(table.setBinary(db, nullptr, plat::HKEY_LOCAL_MACHINE, "K", "empty", sixteen, 0));
    ASSERT_TRUE(table.setBinary(db, nullptr, plat::HKEY_LOCAL_MACHINE, "K", "bin", sixteen, 16));
    std::uint8_t buffer[16] = {};
    // length starts below the 16 stored bytes, so getBinary fails and reports the needed size in
    // length; the second call with 16 succeeds.
    std::size_t length = 10;
    EXPECT_FALSE(table.getBinary(db, nullptr, plat::HKEY_LOCAL_MACHINE, "K", "bin", buffer, length, false));
    EXPECT_EQ(length, 16u);
    // After this read with true, the fixture's registry holds the 16 bytes, which queryValue
    // confirms.
    EXPECT_TRUE(table.getBinary(db, nullptr, plat::HKEY_LOCAL_MACHINE, "K", "bin", buffer, length, true));
    EXPECT_EQ(buffer[15], 16);
    plat::RegValue applied;
    ASSERT_EQ(registry_->queryValue(plat::HKEY_LOCAL_MACHINE, "K", "bin", applied), plat::ERROR_SUCCESS);
    EXPECT_EQ(applied.data.size(), 16u);

    // Key, name and value carry a quote, semicolons, an SQL comment marker and a percent sign.
    // They round-trip unchanged, and the count below still finds the table with its rows.
    const char* hostile = "it's; DROP TABLE T_REGISTRY; -- 100%";
    ASSERT_TRUE(table.setString(db, nullptr, plat::HKEY_LOCAL_MACHINE, hostile, hostile, hostile));
    std::string text;
    ASSERT_TRUE(table.getString(db, nullptr, plat::HKEY_LOCAL_MACHINE, hostile, hostile, text, false));
    EXPECT_EQ(text, hostile);
    std::uint32_t value = 0;
    // The row holds a string, so a DWORD read of it fails.
    EXPECT_FALSE(table.getDword(db, nullptr, plat::HKEY_LOCAL_MACHINE, hostile, hostile, value, false))
        << "wrong type";
    // 0xFFFFFFFF, the largest DWORD, must come back unchanged.
    ASSERT_TRUE(table.setDword(db, nullptr, plat::HKEY_LOCAL_MACHINE, "K", "n", 0xFFFFFFFFu));
    ASSERT_TRUE(table.getDword(db, nullptr, plat::HKEY_LOCAL_MACHINE, "K", "n", value, false));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    std::int64_t rows = 0;
    ASSERT_TRUE(table.count(db, nullptr, rows));
    // Three rows: bin, the string row and n. The refused empty binary added none.
    EXPECT_EQ(rows, 3);

    // applyAll writes every row into the registry.
    ASSERT_TRUE(table.applyAll(db, nullptr));
    // Cleared so the check reads what applyAll wrote, not what getString left earlier.
    text.clear();
    ASSERT_TRUE(core::regReadString(plat::HKEY_LOCAL_MACHINE, hostile, hostile, text));
    EXPECT_EQ(text, hostile);
}

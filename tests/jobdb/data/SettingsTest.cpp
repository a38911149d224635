/*
 * Checks how SettingsDB and RegistryTable carry registry values (the time zone, the automatic DST
 * flag and touch calibration) into the settings file and back. The fixture layers an in-memory
 * registry holding two known zones over UiFixture's device root. The sqlite3 tool reads the file
 * from outside to see what was stored, and the SettingsDB handle is closed before the registry is
 * read back.
 */
#include "jobdb/data/DBUtility.h"
#include "jobdb/data/MemoryRegistry.h"
#include "jobdb/data/RegistryTable.h"
#include "jobdb/data/RestoreTimeZoneOp.h"
#include "jobdb/data/SettingsDB.h"
#include "jobdb/data/SettingsKeys.h"

#include "tests/jobdb/data/UiFixture.h"

using namespace jobdb;
using namespace jobdb::SettingsKeys;

namespace {

class Settings : public UiFixture {
protected:
    void SetUp() override {
        // The base fixture runs first so the device root and main window exist before the settings
        // file is used.
        UiFixture::SetUp();
        // This registry_ hides UiFixture's platform registry; everything below reads and writes
        // the in-memory one.
        registry_ = std::make_shared<MemoryRegistry>();
        TimeZoneInfo central;
        // Bias 360 matches the (GMT-06:00) display name, since 360 / 60 = 6 hours; Tokyo's -540
        // matches +09:00 the same way.
        central.Bias = 360;
        central.StandardName = "Central Standard Time";
        central.DaylightName = "Central Daylight Time";
        central.DaylightBias = -60;
        registry_->addTimeZone("Central Standard Time", "(GMT-06:00) Central Time", central);
        TimeZoneInfo tokyo;
        tokyo.Bias = -540;
        tokyo.StandardName = "Tokyo Standard Time";
        registry_->addTimeZone("Tokyo Standard Time", "(GMT+09:00) Osaka, Sapporo, Tokyo", tokyo);
        RegistryAccess::setCurrent(registry_);
        file_ = host("kzo/settings.db");
    }
    void TearDown() override {
        // The singleton's handle is closed while the registry and the folder holding its file
        // still exist.
        SettingsDB::instance().close();
        RegistryAccess::setCurrent(nullptr);
        UiFixture::TearDown();
    }
    std::string zoneNow() {
        std::string zone;
        registry_->regReadString(kHkeyLocalMachine, kTimeZonesKey, kCurrentZone, zone);
        return zone;
    }
    std::shared_ptr<MemoryRegistry> registry_;
    std::string file_;
};

// Restore whose operator presses Cancel during the closing pause.
struct QuickRestore : RestoreTimeZoneOp {
    // Any wait of at least kShowMs, the closing pause, reports a stop as if Cancel were pressed;
    // shorter waits go to the base operation.
    bool shouldStop(std::uint32_t timeoutMs) override {
        return timeoutMs >= kShowMs || RestoreTimeZoneOp::shouldStop(timeoutMs);
    }
};

} // namespace

TEST_F(Settings, TimeZoneAndCalibrationRoundTripThroughTheFile) {
    registry_->regWriteDword(kHkeyLocalMachine, kClockKey, kAutoDst, 0);
    registry_->regWriteString(kHkeyLocalMachine, kTimeZonesKey, kCurrentZone, "Tokyo Standard Time");
    registry_->regWriteString(kHkeyLocalMachine, kTouchKey, kCalibrationData, "512,512 100,100 924,100");
    ASSERT_EQ(SettingsDB::instance().saveTimeZone(), 1);
    ASSERT_EQ(SettingsDB::instance().saveTouchCalibration(), 1);

    // The file is UTF-16 little-endian, which is why strings are checked as hex code units below.
    EXPECT_EQ(sqlite3Cli(file_, "PRAGMA encoding;"), "UTF-16le");
    // Strings (type 1) land as blobs and the DWORD (type 4) as an integer, each row keyed by
    // kHkeyLocalMachine stored as a signed 32-bit number.
    EXPECT_EQ(
        sqlite3Cli(file_,
                   "SELECT HKEY, SUBKEY, VALUENAME, TYPE, typeof(VALUE) FROM T_REGISTRY ORDER BY SUBKEY;"),
        "-2147483646;HARDWARE\\DEVICEMAP\\TOUCH;CalibrationData;1;blob\n"
        "-2147483646;Software\\Microsoft\\Clock;AutoDST;4;integer\n"
        "-2147483646;Time Zones;@;1;blob");
    // "Tokyo" as UTF-16LE code units, no terminator.
    EXPECT_EQ(sqlite3Cli(file_, "SELECT substr(hex(VALUE), 1, 20) FROM T_REGISTRY WHERE VALUENAME='@';"),
              "54006F006B0079006F00");

    registry_->regWriteString(kHkeyLocalMachine, kTimeZonesKey, kCurrentZone, "Elsewhere");
    sqlite3* db = nullptr;
    ASSERT_EQ(SettingsDB::instance().getHandle(db), 1);
    QuickRestore restore;
    EXPECT_EQ(restore.run(db, 1), 1) << "a Cancel during the pause does not undo an applied zone";
    SettingsDB::instance().close();
    EXPECT_EQ(zoneNow(), "Tokyo Standard Time");
    // Seeded with 9 so that a read which left the value untouched would fail the check for 0.
    std::uint32_t autoDst = 9;
    ASSERT_TRUE(registry_->regReadDword(kHkeyLocalMachine, kClockKey, kAutoDst, autoDst));
    EXPECT_EQ(autoDst, 0u);
    // appliedZone is the TimeZoneInfo the restore pushed; -540 is the Tokyo entry from SetUp.
    ASSERT_NE(registry_->appliedZone(), nullptr);
    EXPECT_EQ(registry_->appliedZone()->Bias, -540);
}

TEST_F(Settings, RestoreFallsBackToCentralAndRefusesUnknownZones) {
    // No T_REGISTRY at all: the defaults, with the closing pause.
    ASSERT_EQ(SettingsDB::instance().restoreTimeZone(), 1);
    EXPECT_EQ(zoneNow(), "Central Standard Time");
    // A count of 0 rather than an error shows the restore left an empty T_REGISTRY behind.
    EXPECT_EQ(sqlite3Cli(file_, "SELECT count(*) FROM T_REGISTRY;"), "0");

    sqlite3* db = nullptr;
    ASSERT_EQ(SettingsDB::instance().getHandle(db), 1);
    sqlite3* again = nullptr;
    ASSERT_EQ(SettingsDB::instance().getHandle(again), 1);
    EXPECT_EQ(again, db) << "a second getHandle keeps the first handle";
    RegistryTable table;
    ASSERT_TRUE(
        table.setString(db, nullptr, kHkeyLocalMachine, kTimeZonesKey, kCurrentZone, "Atlantis Time"));
    registry_->regWriteString(kHkeyLocalMachine, kTimeZonesKey, kCurrentZone, "Tokyo Standard Time");
    QuickRestore restore;
    EXPECT_EQ(restore.run(db, 1), 0);
    EXPECT_EQ(zoneNow(), "Tokyo Standard Time") << "an unknown zone is never written";

    // An empty string is stored as NULL, and the restore then falls back to Central and succeeds.
    ASSERT_TRUE(table.setString(db, nullptr, kHkeyLocalMachine, kTimeZonesKey, kCurrentZone, ""));
    EXPECT_EQ(sqlite3Cli(file_, "SELECT typeof(VALUE) FROM T_REGISTRY WHERE VALUENAME='@';"), "null");
    QuickRestore fallback;
    EXPECT_EQ(fallback.run(db, 1), 1);
    EXPECT_EQ(zoneNow(), "Central Standard Time");
}

TEST_F(Settings, RegistryTableValues) {
    sqlite3* db = nullptr;
    ASSERT_EQ(SettingsDB::instance().getHandle(db), 1);
    RegistryTable table;
    const std::uint8_t sixteen[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // A zero-length blob is refused, so this row never exists and the count below stays at 3.
    EXPECT_FALSE(table.setBinary(db, nullptr, kHkeyLocalMachine, "K", "empty", sixteen, 0));
    ASSERT_TRUE(table.setBinary(db, nullptr, kHkeyLocalMachine, "K", "bin", sixteen, 16));
    std::uint8_t buffer[16] = {};
    std::size_t length = 10;
    // A 10-byte buffer is too small: the call fails but sets length to the 16 bytes needed, which
    // the next call then passes.
    EXPECT_FALSE(table.getBinary(db, nullptr, kHkeyLocalMachine, "K", "bin", buffer, length, false));
    EXPECT_EQ(length, 16u);
    EXPECT_TRUE(table.getBinary(db, nullptr, kHkeyLocalMachine, "K", "bin", buffer, length, true));
    EXPECT_EQ(buffer[15], 16);
    std::vector<std::uint8_t> applied;
    // setBinary also applies the value to the live registry, not only to the table.
    ASSERT_TRUE(registry_->regReadBinary(kHkeyLocalMachine, "K", "bin", applied));
    EXPECT_EQ(applied.size(), 16u);

    // Quotes, semicolons, a comment marker and a percent sign, used as key, name and value, must
    // round-trip unchanged and leave the table in place.
    const char* hostile = "it's; DROP TABLE T_REGISTRY; -- 100%";
    ASSERT_TRUE(table.setString(db, nullptr, kHkeyLocalMachine, hostile, hostile, hostile));
    std::string text;
    ASSERT_TRUE(table.getString(db, nullptr, kHkeyLocalMachine, hostile, hostile, text, false));
    EXPECT_EQ(text, hostile);
    std::uint32_t value = 0;
    EXPECT_FALSE(table.getDword(db, nullptr, kHkeyLocalMachine, hostile, hostile, value, false))
        << "wrong type";
    ASSERT_TRUE(table.setDword(db, nullptr, kHkeyLocalMachine, "K", "n", 0xFFFFFFFFu));
    ASSERT_TRUE(table.getDword(db, nullptr, kHkeyLocalMachine, "K", "n", value, false));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    std::int64_t rows = 0;
    ASSERT_TRUE(table.count(db, nullptr, rows));
    // 3 rows: bin, the hostile string and n; the empty blob was never written.
    EXPECT_EQ(rows, 3);

    // applyAll writes every row into the registry.
    auto fresh = std::make_shared<MemoryRegistry>();
    RegistryAccess::setCurrent(fresh);
    ASSERT_TRUE(table.applyAll(db, nullptr));
    ASSERT_TRUE(fresh->regReadString(kHkeyLocalMachine, hostile, hostile, text));
    EXPECT_EQ(text, hostile);
}

/*
 * Tests the system helpers: registry reads and writes over a plat::Registry kept in a database
 * file in a temporary directory, time zone loading from that registry, the soft input panel calls,
 * waits on one or two events, and path removal confined to a DeviceFileSystem root. The
 * RegistryHelpers fixture installs the registry and captures debug output, since failing writes
 * report through it. The FileRemoval fixture installs a device root inside its temporary
 * directory, with a second directory standing outside the root. Both fixtures remove what they
 * installed in TearDown.
 */
#include "core/util/EventWaits.h"
#include "core/util/FileRemoval.h"
#include "core/util/RegistryHelpers.h"
#include "core/util/SipHelpers.h"
#include "core/util/TimeZoneLoader.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Registry.h"
#include "platform/base/Utf16.h"
#include "tests/platform/base/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace core;
using plat::HKEY_LOCAL_MACHINE;

namespace {

class RegistryHelpers : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::shared_ptr<plat::Registry> registry = std::make_shared<plat::Registry>();
    std::string debug;
    void SetUp() override {
        ASSERT_EQ(registry->open(dir.path() / "registry.db"), plat::ERROR_SUCCESS);
        plat::Registry::setCurrent(registry);
        plat::DebugOutput::setEnabled(true);
        // Failing helpers report here, so each test can check the exact device text.
        plat::DebugOutput::setSink([this](std::string_view text) { debug += text; });
    }
    void TearDown() override {
        plat::DebugOutput::resetSink();
        plat::DebugOutput::setEnabled(false);
        plat::Registry::setCurrent(nullptr);
    }
};

} // namespace

TEST_F(RegistryHelpers, StringsAndNumbersWithTheirRules) {
    ASSERT_EQ(regWriteString(HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "ImageDate", "2012-06-15"), 1);
    std::string text;
    // Key and value names match regardless of case.
    ASSERT_EQ(regReadString(HKEY_LOCAL_MACHINE, "software\\kzo\\jvl", "imagedate", text), 1);
    EXPECT_EQ(text, "2012-06-15");
    // A null string is stored and reads back as empty.
    ASSERT_EQ(regWriteString(HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "Null", nullptr), 1);
    text = "x";
    ASSERT_EQ(regReadString(HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "Null", text), 1);
    EXPECT_EQ(text, "");
    ASSERT_EQ(regWriteString(HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "Accents", std::string("Zürich µ")),
              1);
    ASSERT_EQ(regReadString(HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "Accents", text), 1);
    EXPECT_EQ(text, "Zürich µ");

    // 255 characters and the terminator fill the 512 bytes; a 600-byte string is refused.
    ASSERT_EQ(regWriteString(HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "Long", std::string(255, 'a')), 1);
    EXPECT_EQ(regReadString(HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "Long", text), 1);
    // The 299-character write succeeds, but reading it fails and leaves the output string
    // untouched.
    ASSERT_EQ(regWriteString(HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "Long", std::string(299, 'a')), 1);
    text = "kept";
    EXPECT_EQ(regReadString(HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "Long", text), 0);
    EXPECT_EQ(text, "kept");

    ASSERT_EQ(regWriteDword(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Clock", "AutoDST", 0), 1);
    std::uint32_t value = 9;
    ASSERT_EQ(regReadDword(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Clock", "AutoDST", &value), 1);
    EXPECT_EQ(value, 0u);
    // An empty subkey writes the value directly under the root key.
    ASSERT_EQ(regWriteDword(HKEY_LOCAL_MACHINE, "", "AtRoot", 0xDEADBEEF), 1);
    ASSERT_EQ(regReadDword(HKEY_LOCAL_MACHINE, "", "AtRoot", &value), 1);
    EXPECT_EQ(value, 0xDEADBEEFu);

    // The type must match.
    EXPECT_EQ(regReadDword(HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "ImageDate", &value), 0);
    EXPECT_EQ(regReadString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Clock", "AutoDST", text), 0);
    const std::uint8_t four[4] = {1, 2, 3, 4};
    ASSERT_EQ(regWriteBinary(HKEY_LOCAL_MACHINE, "Software\\KZO", "Blob", four, 4), 1);
    EXPECT_EQ(regReadDword(HKEY_LOCAL_MACHINE, "Software\\KZO", "Blob", &value), 0);
    EXPECT_EQ(regReadString(HKEY_LOCAL_MACHINE, "Software\\KZO", "Missing", text), 0);
    // Successful calls and failed reads print nothing.
    EXPECT_TRUE(debug.empty()) << debug;
}

TEST_F(RegistryHelpers, WriteFailuresPrintTheDeviceTexts) {
    const std::string tooLong(256, 'k');
    // A 256-character key cannot be created. The message gives key, a backslash, the value name
    // and the code as eight hex digits.
    EXPECT_EQ(regWriteDword(HKEY_LOCAL_MACHINE, tooLong, "C0", 1), 0);
    EXPECT_EQ(debug, "Error creating registry key " + tooLong + "\\C0: 00000057\r\n");
    debug.clear();
    // An unknown root handle fails when the value is set, not when the key is created.
    EXPECT_EQ(regWriteDword(0x12345678u, "", "C0", 1), 0);
    EXPECT_EQ(debug, "Error setting registry value \\C0: 00000006\r\n");
    debug.clear();
    // With no current registry, both writing and reading fail.
    plat::Registry::setCurrent(nullptr);
    EXPECT_EQ(regWriteString(HKEY_LOCAL_MACHINE, "Time Zones", "@", "UTC"), 0);
    EXPECT_EQ(debug, "Error creating registry key Time Zones\\@: 00000006\r\n");
    std::string text;
    EXPECT_EQ(regReadString(HKEY_LOCAL_MACHINE, "Time Zones\\UTC", "Std", text), 0);
}

TEST_F(RegistryHelpers, LoadTimeZoneReadsTheShippedZones) {
    plat::TimeZoneInformation tz;
    std::string display;
    // The freshly opened registry already holds the Time Zones entries. Bias is in minutes, 300
    // matching GMT-05:00.
    ASSERT_EQ(loadTimeZone("Eastern Standard Time", tz, display), 1);
    EXPECT_EQ(display, "(GMT-05:00) Eastern Time (US & Canada)");
    EXPECT_EQ(tz.StandardName, "Eastern Standard Time");
    EXPECT_EQ(tz.DaylightName, "Eastern Daylight Time");
    EXPECT_EQ(tz.Bias, 300);
    EXPECT_EQ(tz.DaylightBias, -60);
    EXPECT_EQ(tz.DaylightDate.wMonth, 3);
    // Zone names match regardless of case; this zone has no daylight saving.
    ASSERT_EQ(loadTimeZone("tokyo standard time", tz, display), 1);
    EXPECT_EQ(tz.Bias, -540);
    EXPECT_FALSE(tz.hasDaylightSaving());

    const std::string key = "Time Zones\\Broken";
    const auto tzi = tz.toTzi();
    // Deletes the key first so each variant starts from only the values written here.
    const auto setUp = [&](std::size_t tziSize, const std::string& stdName, bool withDlt) {
        registry->deleteKey(HKEY_LOCAL_MACHINE, key);
        regWriteString(HKEY_LOCAL_MACHINE, key, "Display", "(GMT) Broken");
        regWriteString(HKEY_LOCAL_MACHINE, key, "Std", stdName);
        if (withDlt) regWriteString(HKEY_LOCAL_MACHINE, key, "Dlt", "Broken Daylight Time");
        regWriteBinary(HKEY_LOCAL_MACHINE, key, "TZI", tzi.data(), tziSize);
    };
    setUp(44, "Broken Standard Time", true);
    EXPECT_EQ(loadTimeZone("Broken", tz, display), 1);
    display = "kept";
    // TZI must be 44 bytes; 40 is refused, as is a zone without Dlt.
    setUp(40, "Broken Standard Time", true);
    EXPECT_EQ(loadTimeZone("Broken", tz, display), 0);
    setUp(44, "Broken Standard Time", false);
    EXPECT_EQ(loadTimeZone("Broken", tz, display), 0);
    // A 31-character Std name loads; 32 characters is refused.
    setUp(44, std::string(31, 's'), true);
    EXPECT_EQ(loadTimeZone("Broken", tz, display), 1);
    setUp(44, std::string(32, 's'), true);
    EXPECT_EQ(loadTimeZone("Broken", tz, display), 0);
    EXPECT_EQ(loadTimeZone("Nowhere Standard Time", tz, display), 0);
    // A name climbing out with ".." is refused.
    EXPECT_EQ(loadTimeZone("..\\Software", tz, display), 0);
}

TEST(SipHelpers, ShowMoveAndHide) {
    // Starts hidden so the test does not depend on the panel state other tests left.
    hideSip();
    int w = 0, h = 0;
    ASSERT_EQ(getSipSize(&w, &h), 1);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    int left = -1, top = -1;
    EXPECT_FALSE(isSipVisible());
    // Without a visible panel the position call fails and leaves its outputs unchanged.
    EXPECT_FALSE(getSipPosition(&left, &top));
    EXPECT_EQ(left, -1);
    ASSERT_EQ(showSipAt(280, 520), 1);
    EXPECT_TRUE(isSipVisible());
    ASSERT_TRUE(getSipPosition(&left, &top));
    EXPECT_EQ(left, 280);
    EXPECT_EQ(top, 520);
    int w2 = 0, h2 = 0;
    getSipSize(&w2, &h2);
    EXPECT_EQ(w2, w); // moving keeps the size
    hideSip();
    EXPECT_FALSE(getSipPosition(&left, &top));

    plat::InputPanel::Clsid keyboard{};
    keyboard[0] = 0x42;
    int changes = 0;
    plat::InputPanel::instance().setChangeListener([&] { ++changes; });
    EXPECT_EQ(selectInputMethod(keyboard), 1);
    // Selecting the current method again returns 1 but does not fire the listener.
    EXPECT_EQ(selectInputMethod(keyboard), 1); // already current: nothing changes
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(plat::InputPanel::instance().currentInputMethod(), keyboard);
    plat::InputPanel::instance().setChangeListener(nullptr);
}

TEST(EventWaits, OneTwoOrNoEvents) {
    plat::Event a, b;
    // A null event is never signalled, and an unset one times out after 10 ms.
    EXPECT_FALSE(waitForEvent(nullptr, 10));
    EXPECT_FALSE(waitForEvent(&a, 10));
    EXPECT_FALSE(waitForEvents(&a, &b, 10));
    EXPECT_FALSE(waitForEvents(nullptr, nullptr, 10));
    b.set();
    // A set event stays set through a wait: b answers both of these calls. With two events, either
    // one being set is enough.
    EXPECT_TRUE(waitForEvents(&a, &b, 10));
    EXPECT_TRUE(waitForEvents(nullptr, &b, 10));
    EXPECT_FALSE(waitForEvents(&a, nullptr, 10));
    // a is set 20 ms later from another thread, well within the 5000 ms wait.
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        a.set();
    });
    EXPECT_TRUE(waitForEvent(&a, 5000));
    setter.join();
}

namespace {

class FileRemoval : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    testing_support::TempDir outside;
    // The device root sits one level inside dir, so dir/victim.txt lies outside the root.
    fs::path root = dir.path() / "root";
    void SetUp() override {
        auto device = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(device->prepare().ok());
        plat::DeviceFileSystem::setCurrent(device);
    }
    // Symlinks are skipped because fs::permissions follows a link, and could change a target
    // outside the temporary folder.
    void TearDown() override {
        // Give back write permission so the temporary folder can go.
        for (auto& e : fs::recursive_directory_iterator(dir.path()))
            if (!fs::is_symlink(e.symlink_status()))
                fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
        plat::DeviceFileSystem::setCurrent(nullptr);
    }
    static void touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
};

} // namespace

TEST_F(FileRemoval, DeleteTreeRemovesEverythingButNeverFollowsALinkOut) {
    touch(root / "CF" / "Old" / "a.VRN");
    touch(root / "CF" / "Old" / "sub" / "deeper" / "b.txt");
    touch(outside.path() / "precious" / "keep.txt");
    // One link points outside the root and one points back into it at kzo.
    fs::create_directory_symlink(outside.path() / "precious", root / "CF" / "Old" / "link");
    fs::create_directory_symlink(root / "kzo", root / "CF" / "Old" / "inner");
    touch(root / "kzo" / "settings.db");

    bool folder = false;
    // Device paths map to the root regardless of case; a missing path returns 0.
    ASSERT_EQ(isFolder("\\cf\\old", &folder), 1);
    EXPECT_TRUE(folder);
    ASSERT_EQ(isFolder("\\CF\\Old\\a.vrn", &folder), 1);
    EXPECT_FALSE(folder);
    EXPECT_EQ(isFolder("\\CF\\gone", &folder), 0);

    // The tree itself given as a link is refused rather than emptied through the link.
    EXPECT_EQ(deleteTree("\\CF\\Old\\inner"), 0);
    EXPECT_EQ(deleteTree("\\CF\\Old\\link"), 0);
    EXPECT_TRUE(fs::exists(root / "kzo" / "settings.db"));
    // deleteTree refuses a file.
    EXPECT_EQ(deleteTree("\\CF\\Old\\a.VRN"), 0);

    // Surrounding spaces are trimmed and case is ignored. Links inside the tree are removed as
    // links, so neither target loses its files.
    EXPECT_EQ(deleteTree("  \\cf\\OLD  "), 1);
    EXPECT_FALSE(fs::exists(root / "CF" / "Old"));
    EXPECT_TRUE(fs::exists(outside.path() / "precious" / "keep.txt"));
    EXPECT_TRUE(fs::exists(root / "kzo" / "settings.db")); // a link inside the root goes, not its target
}

TEST_F(FileRemoval, AReadOnlyFileKeepsItsFolder) {
    touch(root / "USB" / "Dump" / "a.bmp");
    touch(root / "USB" / "Dump" / "b.bmp");
    fs::permissions(root / "USB" / "Dump" / "b.bmp",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The read-only file makes deletePath return 0; that file and its folder both remain.
    EXPECT_EQ(deletePath("\\USB\\Dump"), 0);
    EXPECT_TRUE(fs::exists(root / "USB" / "Dump" / "b.bmp"));
    EXPECT_TRUE(fs::is_directory(root / "USB" / "Dump"));
}

TEST_F(FileRemoval, PathsOutsideTheRootOrEmptyAreRefused) {
    touch(dir.path() / "victim.txt");
    // Paths that climb out of the root with ".." are refused, so victim.txt survives.
    EXPECT_EQ(deletePath("\\..\\victim.txt"), 0);
    EXPECT_EQ(deleteFile("\\kzo\\..\\..\\victim.txt"), 0);
    EXPECT_EQ(deleteTree("\\.."), 0);
    EXPECT_TRUE(fs::exists(dir.path() / "victim.txt"));
    // Blank, empty and missing paths all return 0.
    EXPECT_EQ(deleteFile("   "), 0);
    EXPECT_EQ(deletePath(""), 0);
    EXPECT_EQ(deleteFile("\\kzo\\missing"), 0);

    touch(root / "kzo" / "x.tmp");
    // Trimming includes the trailing tab, and case is ignored.
    EXPECT_EQ(deletePath(" \\KZO\\X.TMP\t"), 1);
    EXPECT_FALSE(fs::exists(root / "kzo" / "x.tmp"));
    fs::create_symlink(dir.path() / "victim.txt", root / "kzo" / "v.lnk");
    // Deleting a link removes only the link, not the file it points to.
    EXPECT_EQ(deletePath("\\kzo\\v.lnk"), 1);
    EXPECT_TRUE(fs::exists(dir.path() / "victim.txt"));
}

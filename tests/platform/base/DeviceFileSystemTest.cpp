/*
 * Tests the layer that maps device paths, written with backslashes or slashes, onto a host folder
 * tree, and the bring-up that builds that tree with a registry store inside it. Each DeviceFs test
 * gets a fresh temporary root, prepared before the body runs, plus a second temporary folder
 * outside the root that links can point at. A device path goes through toHost's case-insensitive
 * matching and name checks to a host path; listing, reading, writing, copying, moving and removal
 * are checked on top of that. The root and bring-up tests change environment variables and the
 * process-wide current file system and registry, and restore or clear them before they end.
 */
#include "platform/base/DeviceFileSystem.h"

#include "platform/base/DeviceBringUp.h"
#include "platform/base/DeviceClock.h"
#include "platform/base/HostWriteAccess.h"
#include "platform/base/Registry.h"

#include "tests/platform/base/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using plat::DeviceEntry;
using plat::DeviceFileSystem;
using plat::FsStatus;

namespace {

// Lays out fixtures on the host directly, without the device layer, creating any missing parent
// folders first. Binary mode writes the text byte for byte.
void writeHost(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Members are built in declaration order: root reads dir's path, and device is built from root.
// Declaring them in another order would read a member that is not yet constructed. SetUp asserts
// that prepare succeeds, so every test starts with the four top folders in place.
class DeviceFs : public ::testing::Test {
protected:
    // A tree outside the root, used as the target of links that must not be followed.
    testing_support::TempDir outside;
    testing_support::TempDir dir;
    fs::path root = dir.path() / "root";
    DeviceFileSystem device{root};
    void SetUp() override { ASSERT_TRUE(device.prepare().ok()); }
};

} // namespace

// A fresh root gains kzo, windows, CF and USB in exactly these spellings.
TEST_F(DeviceFs, PrepareMakesTheFourFoldersAndReusesAnyCase) {
    for (const char* f : {"kzo", "windows", "CF", "USB"})
        EXPECT_TRUE(fs::is_directory(root / f)) << f;
    // A root whose folders exist in another case is taken as it is.
    const fs::path other = dir.path() / "other";
    // KZO and cf stand for kzo and CF in other cases. prepare must adopt them rather than add a
    // second spelling beside them.
    fs::create_directories(other / "KZO");
    fs::create_directories(other / "cf");
    DeviceFileSystem second(other);
    ASSERT_TRUE(second.prepare().ok());
    EXPECT_TRUE(fs::is_directory(other / "KZO"));
    EXPECT_TRUE(fs::is_directory(other / "cf"));
    // Four entries means prepare added only windows and USB, with no case-variant twins of KZO or
    // cf.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(other))
        ++entries;
    EXPECT_EQ(entries, 4);
}

// Components that already exist resolve to their stored spelling whatever case the request uses.
// Components that do not exist yet keep the caller's spelling. Both separators are accepted.
TEST_F(DeviceFs, ComponentsMatchCaseInsensitivelyAndNewNamesKeepTheirCase) {
    writeHost(root / "CF" / "jobs" / "Site.VRN", "job");
    fs::path host;
    ASSERT_TRUE(device.toHost("\\cf\\JOBS\\site.vrn", host).ok());
    // The expected result is built on the root's canonical form, not on root as it was given.
    EXPECT_EQ(host, fs::weakly_canonical(root) / "CF" / "jobs" / "Site.VRN");
    // USB exists and Shot.bmp does not, so the folder takes its stored case and the file keeps the
    // requested one.
    ASSERT_TRUE(device.toHost("\\usb\\Shot.bmp", host).ok());
    EXPECT_EQ(host, fs::weakly_canonical(root) / "USB" / "Shot.bmp");
    ASSERT_TRUE(device.toHost("/kzo/New/Deeper.txt", host).ok());
    EXPECT_EQ(host, fs::weakly_canonical(root) / "kzo" / "New" / "Deeper.txt");

    // Once written, the one stored file is found by exists and readFile under any mix of case.
    ASSERT_TRUE(device.writeFile("\\usb\\Shot.bmp", "BM", 2).ok());
    EXPECT_TRUE(fs::exists(root / "USB" / "Shot.bmp"));
    EXPECT_TRUE(device.exists("\\USB\\SHOT.BMP"));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(device.readFile("\\Usb\\shot.BMP", bytes).ok());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "BM");
}

// Each refused path must give a message that contains both "Device path" and the specific reason,
// so the caller can show it as it is.
TEST_F(DeviceFs, NamesTheDeviceCannotHoldAreRefusedWithAClearMessage) {
    struct Case {
        std::string path;
        std::string reason;
    };
    // The NUL case needs the length-8 constructor, because a plain literal would end at the
    // embedded zero. The last two cases sit one step past the limits. A single component of 256
    // characters is too long, and so is a path of 5 + 200 + 1 + 60 = 266 characters.
    const Case cases[] = {
        {"\\kzo\\..\\..\\etc\\passwd", "\"..\" is not a name"},
        {"\\kzo\\.\\x", "\".\" is not a name"},
        {std::string("\\kzo\\a\0b", 8), "NUL"},
        {"\\kzo\\a:b", "':'"},
        {"\\kzo\\a*b", "'*'"},
        {"\\kzo\\a|b", "'|'"},
        {"\\kzo\\a\tb", "0x09"},
        {"\\kzo\\trailing.", "ending in a dot"},
        {"\\" + std::string(256, 'n'), "256 characters"},
        {"\\kzo\\" + std::string(200, 'a') + "\\" + std::string(60, 'b'), "longer than 259"},
    };
    for (const Case& c : cases) {
        fs::path host;
        const FsStatus status = device.toHost(c.path, host);
        EXPECT_FALSE(status.ok()) << c.path;
        EXPECT_NE(status.message().find(c.reason), std::string::npos) << status.message();
        EXPECT_NE(status.message().find("Device path"), std::string::npos) << status.message();
    }
    // The longest name and the longest path the device allows still pass.
    fs::path host;
    // Exactly at the limits: a 255-character component, and a path of 5 + 200 + 1 + 53 = 259
    // characters.
    EXPECT_TRUE(device.toHost("\\" + std::string(255, 'n'), host).ok());
    EXPECT_TRUE(device.toHost("\\kzo\\" + std::string(200, 'a') + "\\" + std::string(53, 'b'), host).ok());
    // The same name checks refuse a write, and no host file is left where the test looks.
    EXPECT_FALSE(device.writeFile("\\kzo\\..\\escape.txt", "x", 1).ok());
    EXPECT_FALSE(fs::exists(dir.path() / "escape.txt"));
}

// CF gets four links: a folder link and a file link to the outside tree, a relative folder link
// into kzo/data, and a dangling link. toHost resolves links and refuses a path whose target lies
// outside the root; the inside link works under any case.
TEST_F(DeviceFs, SymbolicLinksAreFollowedOnlyInsideTheRoot) {
    writeHost(outside.path() / "secret.txt", "secret");
    writeHost(root / "kzo" / "data" / "inside.txt", "inside");
    fs::create_directory_symlink(outside.path(), root / "CF" / "out");
    fs::create_symlink(outside.path() / "secret.txt", root / "CF" / "secret.lnk");
    // The relative target is resolved against CF, so ../kzo/data names a folder inside the root.
    fs::create_directory_symlink("../kzo/data", root / "CF" / "in");
    // root/nowhere never exists, so any path through this link is refused.
    fs::create_symlink(root / "nowhere", root / "CF" / "dangling");

    fs::path host;
    FsStatus status = device.toHost("\\CF\\OUT\\secret.txt", host);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("leads outside the device root"), std::string::npos) << status.message();
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(device.readFile("\\CF\\secret.lnk", bytes).ok());
    // A write through the outside folder link fails without creating a file on the far side.
    EXPECT_FALSE(device.writeFile("\\CF\\out\\planted.txt", "x", 1).ok());
    EXPECT_FALSE(fs::exists(outside.path() / "planted.txt"));
    EXPECT_FALSE(device.toHost("\\CF\\dangling\\x", host).ok());

    ASSERT_TRUE(device.readFile("\\cf\\IN\\inside.txt", bytes).ok());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "inside");

    // A listing shows the links, but a link out of the root is never taken for a folder.
    std::vector<DeviceEntry> entries;
    // All four entries report isLink, and only "in" reports isFolder. "out" also points at a
    // folder, but that folder lies outside the root.
    ASSERT_TRUE(device.list("\\CF", "*.*", entries).ok());
    ASSERT_EQ(entries.size(), 4u);
    for (const DeviceEntry& e : entries) {
        EXPECT_TRUE(e.isLink) << e.name;
        EXPECT_EQ(e.isFolder, e.name == "in") << e.name;
    }
    // Deleting a link removes the link, never what it points at.
    EXPECT_TRUE(device.removeFile("\\CF\\secret.lnk").ok());
    EXPECT_TRUE(fs::exists(outside.path() / "secret.txt"));
}

// The table shows the rules. * matches any run of characters, including an empty one. ? matches
// exactly one character. Case is ignored. *.* matches a name with no dot, and SMC.UPD.* also
// matches SMC.UPD with no extension. f102402.ngx fails because the two ? need two characters after
// f10240, and only one follows.
TEST_F(DeviceFs, PatternsMatchAsTheDeviceSearchDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "README", true},
        {"*.*", "a.VRN", true},
        {"*.VRN", "job.vrn", true},
        {"*.VRN", "job.vrn.bak", false},
        {"SMC.UPD.*", "smc.upd.0102", true},
        {"SMC.UPD.*", "AUC.UPD.0102", false},
        {"SMC.UPD.*", "SMC.UPD", true},
        {"f10240??.ngx", "F1024026.NGX", true},
        {"f10240??.ngx", "f102402.ngx", false},
        {"*", "", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbY", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceFileSystem::matchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;

    // SMC.UPD.* lists both case variants and leaves out AUC.UPD.0101. SMC.UPD.0107 comes first,
    // and its size is the host file's 2 bytes.
    writeHost(root / "kzo" / "SMC.UPD.0107", "S0");
    writeHost(root / "kzo" / "smc.upd.0109", "S0");
    writeHost(root / "kzo" / "AUC.UPD.0101", "S0");
    fs::create_directories(root / "kzo" / "helpfiles");
    std::vector<DeviceEntry> entries;
    ASSERT_TRUE(device.list("\\KZO", "SMC.UPD.*", entries).ok());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "SMC.UPD.0107");
    EXPECT_EQ(entries[0].size, 2u);
    // 4 entries: the three files and the helpfiles folder, so a listing includes folders.
    ASSERT_TRUE(device.list("\\kzo", "*.*", entries).ok());
    EXPECT_EQ(entries.size(), 4u);
    // A pattern with a backslash in it is refused, and so is a folder that does not exist.
    EXPECT_FALSE(device.list("\\kzo", "a\\*", entries).ok());
    EXPECT_FALSE(device.list("\\nothere", "*.*", entries).ok());
}

TEST_F(DeviceFs, FileAndFolderOperations) {
    // createFolder makes one level only. It fails when the name exists under another case, and it
    // fails when a parent is missing.
    ASSERT_TRUE(device.createFolder("\\CF\\Jobs").ok());
    EXPECT_FALSE(device.createFolder("\\cf\\jobs").ok()); // exists in another case
    EXPECT_FALSE(device.createFolder("\\cf\\no\\deeper").ok());
    EXPECT_TRUE(device.isFolder("\\CF\\JOBS"));

    ASSERT_TRUE(device.writeFile("\\CF\\Jobs\\a.VRN", "v1", 2).ok());
    // Writing under another case replaces the content (3 bytes now) but keeps the stored name
    // a.VRN, as entryInfo then shows.
    ASSERT_TRUE(device.writeFile("\\cf\\jobs\\A.vrn", "v2!", 3).ok()); // replaces, keeps the stored name
    DeviceEntry entry;
    ASSERT_TRUE(device.entryInfo("\\CF\\jobs\\a.vrn", entry).ok());
    EXPECT_EQ(entry.name, "a.VRN");
    EXPECT_EQ(entry.size, 3u);
    EXPECT_FALSE(entry.isFolder);

    // With true, copy refuses a target that already exists in any case. With false, it overwrites
    // that target. A folder cannot be copied either way.
    ASSERT_TRUE(device.copy("\\CF\\Jobs\\a.VRN", "\\USB\\b.VRN", true).ok());
    EXPECT_FALSE(device.copy("\\CF\\Jobs\\a.VRN", "\\usb\\B.vrn", true).ok());
    EXPECT_TRUE(device.copy("\\CF\\Jobs\\a.VRN", "\\usb\\B.vrn", false).ok());
    EXPECT_FALSE(device.copy("\\CF\\Jobs", "\\usb\\Jobs", false).ok());

    // move refuses a target that exists under another case (a.VRN). A rename that only changes
    // case still succeeds, and the host name becomes C.VRN.
    EXPECT_FALSE(device.move("\\usb\\b.vrn", "\\CF\\Jobs\\A.VRN").ok()); // target exists
    ASSERT_TRUE(device.move("\\usb\\b.vrn", "\\CF\\Jobs\\c.VRN").ok());
    EXPECT_FALSE(device.exists("\\usb\\b.vrn"));
    ASSERT_TRUE(device.move("\\CF\\Jobs\\c.vrn", "\\CF\\Jobs\\C.VRN").ok()); // case-only rename
    EXPECT_TRUE(fs::exists(root / "CF" / "Jobs" / "C.VRN"));

    // removeFolder needs an empty folder, and removeFile refuses a folder. Both files go first,
    // and only then does the folder go.
    EXPECT_FALSE(device.removeFolder("\\CF\\Jobs").ok()); // not empty
    EXPECT_FALSE(device.removeFile("\\CF\\Jobs").ok());   // a folder
    EXPECT_TRUE(device.removeFile("\\CF\\Jobs\\a.vrn").ok());
    EXPECT_TRUE(device.removeFile("\\CF\\Jobs\\c.vrn").ok());
    EXPECT_TRUE(device.removeFolder("\\CF\\Jobs").ok());
    EXPECT_FALSE(device.exists("\\CF\\Jobs"));
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(device.readFile("\\CF\\missing", bytes).ok());

    // The root itself is never removed or replaced.
    for (const char* rootPath : {"", "\\", "/"}) {
        EXPECT_FALSE(device.removeFolder(rootPath).ok());
        EXPECT_FALSE(device.removeFile(rootPath).ok());
        EXPECT_FALSE(device.writeFile(rootPath, "x", 1).ok());
        EXPECT_FALSE(device.move(rootPath, "\\elsewhere").ok());
    }
    EXPECT_TRUE(fs::is_directory(root / "kzo"));

    // A read-only file (FAT's attribute) is neither deleted nor overwritten.
    ASSERT_TRUE(device.writeFile("\\kzo\\ro.dat", "1", 1).ok());
    // Taking away owner write makes the file read-only. A write, a copy onto the file itself with
    // overwrite, and a remove are all refused. The refusal message names read-only.
    fs::permissions(root / "kzo" / "ro.dat", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(device.writeFile("\\kzo\\ro.dat", "2", 1).ok());
    EXPECT_FALSE(device.copy("\\kzo\\ro.dat", "\\kzo\\ro.dat", false).ok());
    const FsStatus refused = device.removeFile("\\kzo\\ro.dat");
    EXPECT_NE(refused.message().find("read-only"), std::string::npos) << refused.message();
    // With the bit back, removal succeeds, and the temporary folder can be cleaned up.
    fs::permissions(root / "kzo" / "ro.dat", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(device.removeFile("\\kzo\\ro.dat").ok());
}

namespace {

// Puts the environment variables back as they were.
class SavedEnvironment {
public:
    // Records only the variables that are set at construction. The destructor first unsets all
    // three, then restores the recorded ones, so a variable that was unset before stays unset.
    SavedEnvironment() {
        for (const char* name : kNames)
            if (const char* v = std::getenv(name)) values_.emplace_back(name, v);
    }
    ~SavedEnvironment() {
        for (const char* name : kNames)
            ::unsetenv(name);
        for (const auto& [name, value] : values_)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    static constexpr const char* kNames[] = {"VORNE_ROOT", "XDG_DATA_HOME", "HOME"};
    std::vector<std::pair<std::string, std::string>> values_;
};

} // namespace

// rootArgument takes --root followed by a separate value, or --root=value, and skips other flags.
// With argc 1 it sees only the program name and returns "". chooseRoot takes a non-empty
// command-line root first, then VORNE_ROOT, then XDG_DATA_HOME/vorne, then
// HOME/.local/share/vorne.
TEST(DeviceRoot, ChosenFromCommandLineThenEnvironment) {
    SavedEnvironment saved;
    ::unsetenv("VORNE_ROOT");
    ::unsetenv("XDG_DATA_HOME");
    const char* argv[] = {"vorne", "--verbose", "--root", "/data/dev"};
    EXPECT_EQ(DeviceFileSystem::rootArgument(4, argv), "/data/dev");
    const char* argv2[] = {"vorne", "--root=/x"};
    EXPECT_EQ(DeviceFileSystem::rootArgument(2, argv2), "/x");
    EXPECT_EQ(DeviceFileSystem::rootArgument(1, argv), "");

    EXPECT_EQ(DeviceFileSystem::chooseRoot("/cmd"), fs::path("/cmd"));
    ::setenv("VORNE_ROOT", "/env/root", 1);
    EXPECT_EQ(DeviceFileSystem::chooseRoot(""), fs::path("/env/root"));
    ::unsetenv("VORNE_ROOT");
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(DeviceFileSystem::chooseRoot(""), fs::path("/xdg/vorne"));
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/op", 1);
    EXPECT_EQ(DeviceFileSystem::chooseRoot(""), fs::path("/home/op/.local/share/vorne"));
}

// start builds the four folders and installs a current file system and registry. It seeds the
// registry, UTC among the time zones, into windows/registry.db. stop clears both singletons.
TEST(DeviceBringUp, FirstRunMakesTheRootAndASeededRegistry) {
    testing_support::TempDir dir;
    const fs::path root = dir.path() / "fresh";
    ASSERT_TRUE(plat::DeviceBringUp::start(root).ok());
    for (const char* f : {"kzo", "windows", "CF", "USB"})
        EXPECT_TRUE(fs::is_directory(root / f)) << f;
    ASSERT_TRUE(DeviceFileSystem::current());
    EXPECT_TRUE(DeviceFileSystem::current()->isFolder("\\usb"));
    ASSERT_TRUE(plat::Registry::current());
    EXPECT_EQ(plat::Registry::current()->openKey(plat::HKEY_LOCAL_MACHINE, "Time Zones\\UTC"),
              plat::ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(root / "windows" / "registry.db"));
    plat::DeviceBringUp::stop();
    EXPECT_FALSE(DeviceFileSystem::current());
    EXPECT_FALSE(plat::Registry::current());
    plat::DeviceClock::instance().setStateFile({});
}

// A root the program may not write to is named as read-only, not as a numbered registry error.
TEST(DeviceBringUp, AReadOnlyRootIsSaidToBeReadOnly) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes through read-only permissions";
    testing_support::TempDir dir;
    const fs::path root = dir.path() / "locked";
    for (const char* f : {"kzo", "windows", "CF", "USB"})
        fs::create_directories(root / f);
    // Write bits are removed from windows only, so the failure comes when the registry is made
    // there. Owner write is added back right after start, before any assertion can return, so the
    // temporary folder can still be deleted.
    fs::permissions(root / "windows", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const FsStatus status = plat::DeviceBringUp::start(root);
    fs::permissions(root / "windows", fs::perms::owner_write, fs::perm_options::add);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("is read-only"), std::string::npos) << status.message();
    EXPECT_NE(status.message().find((root / "windows").string()), std::string::npos) << status.message();
    // A failed start leaves no current file system behind.
    EXPECT_FALSE(DeviceFileSystem::current());
}

// The same where the host grants every folder (the superuser) and no read-only medium can be mounted:
// the file layer's refusal, of a read-only medium or of permissions, in the host's place.
TEST(DeviceBringUp, AFolderTheHostRefusesIsSaidToBeReadOnly) {
    // refuseBelow makes the file layer act as if the host refused writes under windows with the
    // given errno, so this test also runs as the superuser. EROFS and EACCES must give the same
    // exact message, and no registry file is created.
    for (const int error : {EROFS, EACCES}) {
        testing_support::TempDir dir;
        const fs::path root = dir.path() / "locked";
        plat::HostWriteAccess::refuseBelow(root / "windows", error);
        const FsStatus status = plat::DeviceBringUp::start(root);
        // The refusal is lifted right after start, before any assertion, so a failing check cannot
        // leave it in force for later tests.
        plat::HostWriteAccess::refuseBelow({}, 0);
        ASSERT_FALSE(status.ok()) << error;
        EXPECT_EQ(status.message(),
                  "The folder " + (root / "windows").string() +
                      " is read-only: the registry registry.db cannot be made or written there");
        EXPECT_FALSE(fs::exists(root / "windows" / "registry.db")) << error;
        EXPECT_FALSE(DeviceFileSystem::current());
    }
    // The host's word back: the same root comes up.
    testing_support::TempDir dir;
    // Once the refusal is lifted, a root at the same relative name starts normally.
    ASSERT_TRUE(plat::DeviceBringUp::start(dir.path() / "locked").ok());
    plat::DeviceBringUp::stop();
    plat::DeviceClock::instance().setStateFile({});
}

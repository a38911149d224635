/*
 * Tests the update-package installer by writing packages into the fixture's device tree and
 * checking files, registry values and the settings database afterwards. A package is built with
 * fixtest::packageBytes and optionally has its bytes spoiled before being written. The installer's
 * run then gets the device path, returning 1 on success and 0 with a message. For refused or
 * failed packages, snapshot taken before and after shows the install changed no file or folder
 * under the device root.
 */
#include "jobdb/FixInstaller.h"

#include "core/util/RegistryHelpers.h"
#include "jobdb/DBUtility.h"
#include "jobdb/FixPackage.h"
#include "jobdb/SettingsKeys.h"

#include "tests/jobdb/FixPackageWriter.h"
#include "tests/jobdb/UiFixture.h"

#include <fstream>
#include <iterator>
#include <numeric>

using namespace jobdb;
namespace fs = std::filesystem;

namespace {

using fixtest::PackedFile;
using fixtest::readAll;
using fixtest::RegRow;

class Installer : public UiFixture {
protected:
    // Writes "\CF\<name>" as a package of the given rows; mangle may spoil the bytes afterwards.
    void writePackage(const std::string& name, const std::vector<PackedFile>& files,
                      const std::vector<RegRow>& regs,
                      const std::vector<std::pair<std::string, std::string>>& scripts,
                      const std::function<void(std::string&)>& mangle = {}) {
        // The package's database is built in a scratch file inside the fixture folder; snapshot
        // skips that file so rebuilding it never counts as a change.
        std::string bytes = fixtest::packageBytes(dir_.file("package.db"), files, regs, scripts);
        if (mangle) mangle(bytes);
        // host maps a device path such as "CF/x" to its place in the fixture folder.
        std::ofstream(host("CF/" + name), std::ios::binary) << bytes;
    }

    // Every file and folder below the device root with a hash of its contents, to prove nothing changed.
    std::map<std::string, std::size_t> snapshot() {
        // Folders map to 0 and files to a hash of their bytes, so comparing two maps catches
        // added, removed and rewritten entries.
        std::map<std::string, std::size_t> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.path()))
            if (entry.path().filename() != "package.db" && entry.path().filename() != "bad.FIX")
                files[entry.path().string()] =
                    entry.is_regular_file() ? std::hash<std::string>()(readAll(entry.path().string())) : 0;
        return files;
    }
};

// Read once at static initialisation; these bytes are packed into packages as libfix.so so their
// routines can be run.
const std::string kLibrary = readAll(VORNE_FIX_ROUTINE);

} // namespace

TEST_F(Installer, GoodPackageInstallsFilesRegistryValuesAndARoutine) {
    fs::create_directories(host("kzo/helpfiles"));
    std::ofstream(host("kzo/helpfiles/help.htm")) << "old help";
    // A plain file sits where the package's flag 1 << 3 file needs a folder; the test expects it
    // replaced by a folder.
    std::ofstream(host("kzo/windows")) << "a file where a folder belongs";
    // Files with flags 0, 1 << 4 and 1 << 3 are expected in kzo, kzo/helpfiles and kzo/windows.
    // The script row with an empty library must not stop the install.
    writePackage(
        "good.FIX",
        {{"app.dat", std::string(20000, 'x'), 0},
         {"help.htm", "<html>new help</html>", 1 << 4},
         {"libfix.so", kLibrary, 1 << 3}},
        {{0x80000002, "Software\\KZO\\JVL", "ImageDate", std::int32_t{plat::REG_SZ}, sqlText("2026-12-12"),
          1 | 2},
         {-2147483646, "Software\\KZO\\JVL", "Level", std::int32_t{plat::REG_DWORD}, std::int32_t{7}, 1 | 4}},
        {{"libfix.so", "fixAsksRestart"}, {"libfix.so", "fixFails"}, {"", "ignored"}});
    FixInstaller installer;
    ASSERT_EQ(installer.run("\\CF\\good.FIX"), 1) << installer.message();
    EXPECT_EQ(installer.message(), "");
    EXPECT_EQ(readAll(host("kzo/app.dat")), std::string(20000, 'x'));
    EXPECT_EQ(readAll(host("kzo/helpfiles/help.htm")), "<html>new help</html>");
    EXPECT_TRUE(fs::is_directory(host("kzo/windows")));
    EXPECT_TRUE(fs::exists(host("kzo/windows/libfix.so")));
    EXPECT_TRUE(fs::exists(host("kzo/restart-routine-ran")));
    EXPECT_TRUE(fs::exists(host("kzo/failing-routine-ran")));
    // Set because fixAsksRestart ran; the marker files show fixFails also ran without failing the
    // install.
    EXPECT_EQ(installer.needsRestart(), 1);
    std::string text;
    ASSERT_TRUE(core::regReadString(plat::HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "ImageDate", text));
    EXPECT_EQ(text, "2026-12-12");
    // The value is compared as raw bytes through hex() so the stored encoding, not just the text,
    // is checked.
    EXPECT_EQ(sqlite3Cli(host("kzo/settings.db"), "SELECT hex(VALUE) FROM T_REGISTRY;"),
              "32003000320036002D00310032002D0031003200");
    // Only the ImageDate row, whose flags carry 2, reaches settings.db; the Level row with flags 1
    // | 4 does not. Its root, written as 0x80000002, is stored as the signed value -2147483646.
    EXPECT_EQ(sqlite3Cli(host("kzo/settings.db"), "SELECT HKEY, VALUENAME, TYPE FROM T_REGISTRY;"),
              "-2147483646;ImageDate;1");
    EXPECT_FALSE(fs::exists(host("kzo/tempfix.db")));
    EXPECT_FALSE(fs::exists(host("kzo/.tfx")));
}

TEST_F(Installer, RoutineOnlyReturningZeroLeavesNoRestart) {
    // With only fixFails run, nothing asks for a restart, yet the install still reports success.
    writePackage("zero.FIX", {{"libfix.so", kLibrary, 0}}, {}, {{"libfix.so", "fixFails"}});
    FixInstaller installer;
    ASSERT_EQ(installer.run("\\CF\\zero.FIX"), 1) << installer.message();
    EXPECT_EQ(installer.needsRestart(), 0);
}

TEST_F(Installer, BadPackagesLeaveTheDeviceUnchangedWithAMessage) {
    std::ofstream(host("kzo/app.dat")) << "old app";
    const std::vector<RegRow> regs = {
        {0x80000002, "Software\\KZO\\JVL", "ImageDate", std::int32_t{plat::REG_SZ}, sqlText("new"), 1 | 2}};
    const std::vector<PackedFile> good = {{"app.dat", "new app contents", 0}, {"two.dat", "second", 0}};
    struct Case {
        const char* what;
        std::vector<PackedFile> files;
        std::vector<RegRow> regs;
        std::vector<std::pair<std::string, std::string>> scripts;
        std::function<void(std::string&)> mangle;
        const char* message;
    };
    // The header is 8 magic bytes, then a little-endian 16 at bytes 8 to 11 and the database end
    // at 12 to 15. b[8] = 17 makes the header length 17. b[15] = 0x7F puts the end near
    // 0x7F000000, past the file. resize(12) cuts inside the header.
    const Case cases[] = {
        {"bad magic", good, regs, {}, [](std::string& b) { b[1] = 'X'; }, "Not an update file."},
        {"bad header length", good, regs, {}, [](std::string& b) { b[8] = 17; }, "Bad update file header."},
        {"database end past the file",
         good,
         regs,
         {},
         [](std::string& b) { b[15] = 0x7F; },
         "Bad update file header."},
        {"too short", good, regs, {}, [](std::string& b) { b.resize(12); }, "Update file too short."},
        {"truncated payload",
         good,
         regs,
         {},
         [](std::string& b) { b.resize(b.size() - 3); },
         "Bad file entry in update file: two.dat"},
        {"parent folder in a name",
         {{"app.dat", "x", 0}, {"../escape.dat", "evil", 0}},
         regs,
         {},
         {},
         "Bad file name in update file: ../escape.dat"},
        {"folder in a name",
         {{"sub\\app.dat", "evil", 0}},
         regs,
         {},
         {},
         "Bad file name in update file: sub\\app.dat"},
        {"dot dot", {{"..", "evil", 0}}, regs, {}, {}, "Bad file name in update file: .."},
        {"bad sum",
         {{"app.dat", "new app", 0}, {"two.dat", "second", 0, 0, 1}},
         regs,
         {},
         {},
         "Checksum error in two.dat."},
        {"first offset 10",
         {{"app.dat", "new app", 0, 10}},
         regs,
         {},
         {},
         "Bad file entry in update file: app.dat"},
        {"unknown root",
         good,
         {{0x80000009, "K", "V", std::int32_t{plat::REG_DWORD}, std::int32_t{1}, 1}},
         {},
         {},
         "Bad registry entry in update file."},
        {"value of the wrong type",
         good,
         {{0x80000002, "K", "V", std::int32_t{plat::REG_DWORD}, sqlText("1"), 1}},
         {},
         {},
         "Bad registry entry in update file."},
        {"routine from elsewhere",
         good,
         regs,
         {{"/usr/lib/libc.so.6", "abort"}},
         {},
         "Routine library not in update file: /usr/lib/libc.so.6"},
        {"routine not found",
         {{"libfix.so", kLibrary, 0}, {"app.dat", "new", 0}},
         regs,
         {{"libfix.so", "missing"}},
         {},
         "Routine missing not found."},
    };
    // Each case rewrites bad.FIX and must be refused before anything is written: the snapshot
    // stays equal and the ImageDate value stays absent, although most cases carry it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePackage("bad.FIX", c.files, c.regs, c.scripts, c.mangle);
        const auto before = snapshot();
        FixInstaller installer;
        EXPECT_EQ(installer.run("\\CF\\bad.FIX"), 0);
        EXPECT_EQ(installer.message(), c.message);
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(fs::exists(host("escape.dat")));
        // This holds for every case, including the one whose library really is in the package but
        // lacks the routine.
        EXPECT_FALSE(fs::exists(host("kzo/library-loaded"))) << "a refused package's library was loaded";
        std::string text;
        EXPECT_FALSE(core::regReadString(plat::HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "ImageDate", text));
    }
}

TEST_F(Installer, AFailedInstallPutsBackThePlainFileThatHeldAFolderName) {
    std::ofstream(host("kzo/windows")) << "a file where a folder belongs";
    // A folder at the settings database's path makes opening it fail. The Level row's flags 2
    // force that step after the files are placed, so the install must undo them.
    fs::create_directories(host("kzo/settings.db/blocked")); // the registry step cannot store its value
    writePackage(
        "f.FIX", {{"app.dat", "new app", 0}, {"libfix.so", kLibrary, 1 << 3}},
        {{0x80000002, "Software\\KZO\\JVL", "Level", std::int32_t{plat::REG_DWORD}, std::int32_t{7}, 2}}, {});
    const auto before = snapshot();
    FixInstaller installer;
    EXPECT_EQ(installer.run("\\CF\\f.FIX"), 0);
    EXPECT_EQ(installer.message(), "Cannot open the settings database.");
    EXPECT_EQ(snapshot(), before);
    // The plain file that was turned into a folder must come back with its old contents, not just
    // its name.
    EXPECT_EQ(readAll(host("kzo/windows")), "a file where a folder belongs");
}

TEST_F(Installer, ANameInAnotherCaseReplacesTheFileAsTheDeviceWould) {
    std::ofstream(host("kzo/APP.BIN")) << "old";
    writePackage("case.FIX", {{"app.bin", "new", 0}}, {}, {});
    FixInstaller installer;
    ASSERT_EQ(installer.run("\\CF\\case.FIX"), 1) << installer.message();
    std::vector<std::string> named;
    // The host file system may keep both spellings. Exactly one entry holding "new" must remain,
    // as on a device that ignores case.
    for (const auto& entry : fs::directory_iterator(host("kzo")))
        if (entry.path().filename() == "APP.BIN" || entry.path().filename() == "app.bin")
            named.push_back(readAll(entry.path().string()));
    EXPECT_EQ(named, std::vector<std::string>{"new"});
}

TEST_F(Installer, CancelDuringTheCopyLeavesNoTemporaryDatabase) {
    writePackage("c.FIX", {{"app.dat", std::string(50000, 'y'), 0}}, {}, {});
    // Returns false on the first call and true from the second, so the 50000-byte copy is cut off
    // after it has started.
    struct Cancelling : FixInstaller {
        int calls = 0;
        bool shouldStop(std::uint32_t) override { return ++calls > 1; }
    } installer;
    EXPECT_EQ(installer.run("\\CF\\c.FIX"), 0);
    EXPECT_EQ(installer.message(), "Cancelled.");
    EXPECT_FALSE(fs::exists(host("kzo/tempfix.db")));
    EXPECT_FALSE(fs::exists(host("kzo/app.dat")));
    // An empty package path fails with 0 rather than throwing.
    FixInstaller none;
    EXPECT_EQ(none.run(""), 0);
}

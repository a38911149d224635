/*
 * Tests for FileBrowserModel over a device root in a temporary folder. They cover listing and
 * filtering a medium's folders, dates read through the device clock, choosing roots and names, and
 * file operations that report failures as message text. Jobs are SQLite files, so rename, delete,
 * copy and cut are checked against journals that the hot_journal helpers leave as if a save had
 * been interrupted. The last tests cover JobJournal::removeLeftoversBelow, which sweeps what a
 * killed export or AtomicFile::copy left behind and must spare a copy that is still running. Paths
 * the model returns use backslashes and start with the medium, as in \CF\a.VRN.
 */
#include "jobdb/FileBrowserModel.h"
#include "jobdb/JobJournal.h"

#include "tests/jobdb/HotJournal.h"
#include "tests/jobdb/TempDir.h"

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/DeviceClock.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using jobdb::FileBrowserModel;
using Mode = FileBrowserModel::Mode;
using Choice = FileBrowserModel::Choice;

namespace {

// Fixture: a device file system rooted in a temporary folder, whose prepare must succeed before
// each test. busy is the list of in-use paths that the model's callback returns.
class Browser : public ::testing::Test {
protected:
    TempDir dir;
    fs::path root = dir.path() / "root";
    plat::DeviceFileSystem device{root};
    std::vector<std::string> busy;

    void SetUp() override { ASSERT_TRUE(device.prepare().ok()); }
    // Writes a file under root, creating its folders first.
    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    std::string read(const std::string& relative) {
        std::ifstream in(root / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Builds a model with the in-use callback, fills its roots and then its list. The callback
    // reads busy each time it is called.
    FileBrowserModel make(Mode mode, int storageRoot = FileBrowserModel::Cf) {
        FileBrowserModel model(mode, storageRoot, device);
        model.setInUse([this] { return busy; });
        model.fillRoots();
        model.fillList();
        return model;
    }
    static std::vector<std::string> names(const FileBrowserModel& model) {
        std::vector<std::string> out;
        for (const auto& item : model.items())
            out.push_back(item.name);
        return out;
    }
};

} // namespace

TEST_F(Browser, ListsFoldersFirstFiltersByExtensionAndSetsImages) {
    write("CF/b.VRN", "x");
    write("CF/a.txt", "y");
    write("CF/z/keep", "");
    write("CF/.CAP", "");
    write("CF/big.vrn", "");
    // resize_file makes a sparse 3 GiB file, whose size must print exactly as 3221225472, beyond
    // what a signed 32-bit int holds.
    fs::resize_file(root / "CF/big.vrn", 3ull << 30); // sparse: 3 GiB
    auto model = make(Mode::OpenJob);
    // Folders come first, then files ending in .VRN in any case; a.txt and .CAP are filtered out.
    EXPECT_EQ(names(model), (std::vector<std::string>{"z", "b.VRN", "big.vrn"}));
    // Image 0 marks a folder and image 1 a job.
    EXPECT_EQ(model.items()[0].image, 0);
    EXPECT_EQ(model.items()[1].image, 1);
    EXPECT_EQ(model.items()[2].sizeText, "3221225472");
    model.setFilterByExtension(false);
    EXPECT_EQ(names(model).size(), 5u);
    // With the filter off all five entries show, and a four-character name such as .CAP gets no
    // image.
    EXPECT_EQ(model.find(".CAP")->image, -1); // four characters: no image
    EXPECT_EQ(model.find("a.txt")->image, -1);

    // In OpenPcap mode both .cap and .PCAP are listed. This model was built before those files
    // were written, so fillList is needed to see them.
    auto pcap = make(Mode::OpenPcap);
    write("CF/t.cap", "");
    write("CF/u.PCAP", "");
    pcap.fillList();
    EXPECT_EQ(names(pcap), (std::vector<std::string>{"z", "t.cap", "u.PCAP"}));
}

TEST_F(Browser, DateIsMonthDayYearWithoutLeadingZeros) {
    // Month, day and hour carry no leading zero; minutes and seconds always have two digits.
    EXPECT_EQ(FileBrowserModel::dateText(0), "1/1/1970 0:00:00");
    EXPECT_EQ(FileBrowserModel::dateText(1709451005000), "3/3/2024 7:30:05");
}

// A file made now shows the time the clock beside the list shows: the device's clock, which runs
// ahead of the host's by its offset, in the device's zone.
TEST_F(Browser, FileDatesReadTheDeviceClock) {
    plat::DeviceClock& clock = plat::DeviceClock::instance();
    const plat::TimeZoneInformation zone = clock.getTimeZone();
    const std::int64_t offset = clock.offsetMs();
    constexpr std::int64_t hostNow = 1709451005000; // 3/3/2024 7:30:05 UTC
    clock.setHostClock([] { return hostNow; });
    plat::TimeZoneInformation west;
    west.Bias = 60; // an hour behind UTC
    clock.setTimeZone(west);
    // The device clock is set six hours (21,600,000 ms) ahead of the host, so host 7:30:05 UTC
    // reads 13:30:05 UTC on the device, and 12:30:05 in a zone an hour behind.
    ASSERT_TRUE(clock.setSystemTime(plat::SystemTime::fromMilliseconds(hostNow + 21'600'000)));

    write("CF/a.VRN", "job");
    fs::last_write_time(root / "CF/a.VRN",
                        fs::file_time_type::clock::from_sys(std::chrono::sys_time<std::chrono::milliseconds>(
                            std::chrono::milliseconds(hostNow))));
    auto model = make(Mode::OpenJob);
    const plat::SystemTime shown = clock.getLocalTime();
    // Clock, zone and host hook are put back before any expectation, so a failure cannot leave
    // them changed for later tests.
    ASSERT_TRUE(clock.setSystemTime(plat::SystemTime::fromMilliseconds(hostNow + offset)));
    clock.setTimeZone(zone);
    clock.setHostClock(nullptr);

    EXPECT_EQ(shown.wHour, 12);
    ASSERT_NE(model.find("a.VRN"), nullptr);
    EXPECT_EQ(model.find("a.VRN")->dateText, "3/3/2024 12:30:05");
}

// A file's date is the clock that was shown as it was written: its time with the clock's offset, both to
// the millisecond, taken to the second as a whole, never a second behind.
TEST_F(Browser, AFileDateIsTheClockShownAsItWasWritten) {
    plat::DeviceClock& clock = plat::DeviceClock::instance();
    const std::int64_t offset = clock.offsetMs();
    constexpr std::int64_t second = 1709451005000; // 3/3/2024 7:30:05 UTC
    struct Case {
        std::int64_t hostMs, offsetMs;
    } const cases[] = {{900, 500}, {600, -500}, {1, 999}, {999, 1}, {0, 0}, {400, -500}, {500, 86'400'700}};
    std::int64_t hostNow = second;
    clock.setHostClock([&] { return hostNow; });
    // Restore's destructor resets the host time and the device clock and removes the host hook,
    // even when an ASSERT returns early from the test.
    struct Restore {
        plat::DeviceClock& clock;
        std::int64_t& hostNow;
        std::int64_t offset;
        ~Restore() {
            hostNow = second;
            clock.setSystemTime(plat::SystemTime::fromMilliseconds(second + offset));
            clock.setHostClock(nullptr);
        }
    } restore{clock, hostNow, offset};
    for (const Case& c : cases) {
        hostNow = second + c.hostMs;
        ASSERT_TRUE(clock.setSystemTime(plat::SystemTime::fromMilliseconds(hostNow + c.offsetMs)));
        const plat::SystemTime shown = clock.getLocalTime();
        char text[64];
        // The expected text is the shown clock written in the same form as dateText.
        std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d", shown.wMonth, shown.wDay, shown.wYear,
                      shown.wHour, shown.wMinute, shown.wSecond);
        write("CF/a.VRN", "job");
        fs::last_write_time(root / "CF/a.VRN", fs::file_time_type::clock::from_sys(
                                                   std::chrono::sys_time<std::chrono::milliseconds>(
                                                       std::chrono::milliseconds(hostNow))));
        // A fresh model for each case reads the file's new time.
        auto model = make(Mode::OpenJob);
        ASSERT_NE(model.find("a.VRN"), nullptr);
        EXPECT_EQ(model.find("a.VRN")->dateText, text)
            << "written at ." << c.hostMs << ", offset " << c.offsetMs;
    }
}

TEST_F(Browser, RootsFallBackToThePresentMedium) {
    fs::remove_all(root / "USB");
    auto model = make(Mode::OpenJob, FileBrowserModel::Usb);
    // With USB gone only CF is offered, and the requested Usb root falls back to Cf.
    EXPECT_EQ(model.roots(), (std::vector<std::string>{"CF"}));
    EXPECT_EQ(model.storageRoot(), FileBrowserModel::Cf);
    fs::create_directories(root / "USB");
    // fillRoots scans again, so a medium that appears later is offered.
    model.fillRoots();
    EXPECT_EQ(model.roots(), (std::vector<std::string>{"CF", "USB"}));
    EXPECT_TRUE(model.chooseRoot("USB"));
    // chooseRoot returns false when that root is already chosen.
    EXPECT_FALSE(model.chooseRoot("USB"));
    EXPECT_EQ(model.fullPath("a.VRN"), "\\USB\\a.VRN");
}

TEST_F(Browser, AcceptFindsTypedNameCaseInsensitivelyAndEntersFolders) {
    write("CF/site1.VRN", "job");
    write("CF/jobs/2024/x.VRN", "");
    auto model = make(Mode::OpenJob);
    // The typed name is trimmed, matched regardless of case and given the job extension. The
    // chosen path keeps the typed case, which still names the same file.
    Choice c = model.accept("  SITE1 ", "", true);
    ASSERT_EQ(c.kind, Choice::Chosen);
    EXPECT_EQ(c.path, "\\CF\\SITE1.VRN");
    EXPECT_TRUE(device.sameFile(c.path, "\\CF\\site1.VRN"));

    // A name with another extension is kept as typed, and a missing file gives a message naming
    // it.
    c = model.accept("site1.bak", "", true);
    EXPECT_EQ(c.kind, Choice::Message);
    EXPECT_EQ(c.message, "site1.bak does not exist.");

    // With no typed name the selection is used; it is a folder here, so the model enters it.
    c = model.accept("", "jobs", false);
    EXPECT_EQ(c.kind, Choice::EnteredFolder);
    // currentFolder is relative to the medium and starts with a backslash; at the medium's root it
    // is empty.
    EXPECT_EQ(model.currentFolder(), "\\jobs");
    model.accept("2024", "", true);
    EXPECT_EQ(model.currentFolder(), "\\jobs\\2024");
    EXPECT_EQ(names(model), std::vector<std::string>{"x.VRN"});
    EXPECT_TRUE(model.goUp());
    EXPECT_EQ(model.currentFolder(), "\\jobs");
    model.goRoot();
    EXPECT_EQ(model.currentFolder(), "");
    EXPECT_FALSE(model.goUp());

    // Invalid names choose nothing; a valid selection wins over an invalid typed name.
    for (const char* bad : {"", "\\CF\\x", "..\\x", "a..b", "a?b"})
        EXPECT_EQ(model.accept(bad, "", true).kind, Choice::Nothing) << bad;
    // The refused names are empty, absolute, climbing out with .., containing .., and containing a
    // wildcard. When a typed .. comes with a valid selection, the selection is chosen.
    EXPECT_EQ(model.accept("..", "site1.VRN", true).path, "\\CF\\site1.VRN");
}

TEST_F(Browser, NewJobAsksBeforeReplacingAndDeletesNothing) {
    write("CF/old.VRN", "keep");
    auto model = make(Mode::NewJob);
    // In NewJob mode an existing name asks for confirmation, and the file is left as it was.
    Choice c = model.accept("old", "", true);
    EXPECT_EQ(c.kind, Choice::ConfirmOverwrite);
    EXPECT_EQ(c.message, "Overwrite old.VRN?");
    EXPECT_EQ(read("CF/old.VRN"), "keep");
    c = model.accept("fresh", "", true);
    EXPECT_EQ(c.kind, Choice::Chosen);
    EXPECT_EQ(c.path, "\\CF\\fresh.VRN");
}

TEST_F(Browser, RenameChecksTheNewNameAndRefusesExistingAndBusyFiles) {
    write("CF/a.VRN", "a");
    write("CF/b.VRN", "b");
    write("CF/open.VRN", "o");
    // The busy path differs from the file only in case and still blocks the rename.
    busy = {"\\cf\\OPEN.vrn"};
    auto model = make(Mode::OpenJob);
    // Each case must fail with its message and leave the files untouched. A name that climbs out
    // or enters a folder is invalid, a target that exists under any case is refused, and a missing
    // source gives code 2.
    struct Case {
        const char* from;
        std::string to;
        const char* message;
    } cases[] = {
        {"a.VRN", "..\\x", "Error renaming file: Invalid file name."},
        {"a.VRN", "sub\\x", "Error renaming file: Invalid file name."},
        {"a.VRN", "b.VRN", "Error renaming file: File already exists."},
        {"a.VRN", "B.vrn", "Error renaming file: File already exists."},
        {"open.VRN", "c.VRN", "Error renaming file: Code = 32 (the file is in use)"},
        {"gone.VRN", "c.VRN", "Error renaming file: Code = 2 (file not found)"},
        {"a.VRN", std::string(256, 'n'), "Error renaming file: Path too long."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.rename(c.from, c.to), c.message) << c.to;
    EXPECT_EQ(read("CF/a.VRN"), "a");
    EXPECT_EQ(read("CF/b.VRN"), "b");
    // The refused ..\x must not create a file beside the root.
    EXPECT_FALSE(fs::exists(dir.path() / "x"));

    // "\CF\" and 255 characters is a path of 259: the longest the medium takes.
    const std::string longest(251, 'l');
    // 251 characters plus .VRN make 255. An empty message means success, and the list is refreshed
    // to hold the new name.
    EXPECT_EQ(model.rename("a.VRN", longest + ".VRN"), "");
    EXPECT_TRUE(fs::exists(root / "CF" / (longest + ".VRN")));
    EXPECT_NE(model.find(longest + ".VRN"), nullptr);
}

TEST_F(Browser, NewFolderAndDeleteReportTheirFailures) {
    write("CF/open.VRN", "o");
    write("CF/jobs/deep/x.VRN", "");
    busy = {"\\CF\\open.VRN"};
    auto model = make(Mode::OpenJob);
    // Folder names face the same checks as file names, and an existing folder is matched
    // regardless of case.
    EXPECT_EQ(model.newFolder(".."), "Invalid folder name");
    EXPECT_EQ(model.newFolder("a\\b"), "Invalid folder name");
    EXPECT_EQ(model.newFolder("JOBS"), "Error creating folder: Folder already exists.");
    // Creating a folder returns an empty message and moves the model into it.
    EXPECT_EQ(model.newFolder("made"), "");
    EXPECT_EQ(model.currentFolder(), "\\made");
    model.goRoot();
    // A busy file cannot be deleted and stays in place.
    EXPECT_EQ(model.remove("open.VRN"), "Error deleting file: Code = 32 (the file is in use)");
    EXPECT_TRUE(fs::exists(root / "CF/open.VRN"));
    // Deleting a folder removes it with its contents and drops it from the list.
    EXPECT_EQ(model.remove("jobs"), "");
    EXPECT_FALSE(fs::exists(root / "CF/jobs"));
    EXPECT_EQ(model.find("jobs"), nullptr);
    // A folder that holds the open job is in use too.
    write("CF/held/open.VRN", "o");
    busy = {"\\CF\\held\\open.VRN"};
    // A folder cannot be deleted while a busy path lies inside it.
    EXPECT_EQ(model.remove("held"), "Error deleting file: Code = 32 (the file is in use)");
}

TEST_F(Browser, PasteOntoItselfUnderAnotherCaseIsRefusedAndTheFileIsIntact) {
    write("CF/a.VRN", "content");
    auto model = make(Mode::OpenJob);
    // remember accepts the name in another case, and the paste into the same folder must see that
    // both names refer to one file.
    ASSERT_TRUE(model.remember("A.vrn", false));
    EXPECT_EQ(model.paste([](const std::string&) { return true; }), "Unable to copy file onto itself.");
    EXPECT_EQ(read("CF/a.VRN"), "content");
}

TEST_F(Browser, CopyKeepsContentAndTimeAndCutRemovesTheSourceAfterward) {
    write("CF/a.VRN", "content");
    fs::create_directories(root / "USB/dst");
    // The source is backdated two days, so a matching time on the copy must come from the source.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(root / "CF/a.VRN", old);
    auto model = make(Mode::OpenJob);
    ASSERT_TRUE(model.remember("a.VRN", false));
    model.chooseRoot("USB");
    model.accept("dst", "", true);
    // The paste callback answers overwrite questions. No question is asked here because the target
    // does not exist yet.
    EXPECT_EQ(model.paste([](const std::string&) { return true; }), "");
    EXPECT_EQ(read("USB/dst/a.VRN"), "content");
    EXPECT_EQ(fs::last_write_time(root / "USB/dst/a.VRN"), old);
    // After a paste the list shows the USB folder, which now holds the copy.
    EXPECT_NE(model.find("a.VRN"), nullptr);

    // Pasting again asks; No keeps the file.
    std::string asked;
    write("USB/dst/a.VRN", "other");
    // The callback receives the question text; answering false skips the file, yet the paste
    // reports no error.
    EXPECT_EQ(model.paste([&](const std::string& q) {
        asked = q;
        return false;
    }),
              "");
    EXPECT_EQ(asked, "Overwrite a.VRN?");
    EXPECT_EQ(read("USB/dst/a.VRN"), "other");

    model.chooseRoot("CF");
    // remember with true marks a cut: after the paste the source is removed and paste is disabled.
    ASSERT_TRUE(model.remember("a.VRN", true));
    model.chooseRoot("USB");
    EXPECT_EQ(model.paste([](const std::string&) { return true; }), "");
    EXPECT_EQ(read("USB/dst/a.VRN"), "content");
    EXPECT_FALSE(fs::exists(root / "CF/a.VRN"));
    EXPECT_FALSE(model.pasteEnabled());

    // Folders are not remembered.
    EXPECT_FALSE(model.remember("..", false));
}

TEST_F(Browser, AJobWithAJournalIsNotCopied) {
    write("CF/a.VRN", "content");
    write("CF/a.VRN-journal", "hot");
    auto model = make(Mode::OpenJob);
    ASSERT_TRUE(model.remember("a.VRN", false));
    model.chooseRoot("USB");
    // The journal beside the job blocks the copy with code 32, and nothing is written on USB.
    EXPECT_EQ(model.paste([](const std::string&) { return true; }),
              "Error copying file: Code = 32 (the job's last save is unfinished)");
    EXPECT_FALSE(fs::exists(root / "USB/a.VRN"));
}

// A job whose save was killed mid-commit: 200 rows whole, the change to 3,000 rows half in the file.
class JournalBrowser : public Browser {
protected:
    // job is the host path of CF/a.VRN, which is the form the hot_journal helpers take.
    std::string job = (root / "CF/a.VRN").string();
    void SetUp() override {
        Browser::SetUp();
        // 200 rows are committed, then a change that deletes them and inserts 3000 is killed
        // mid-commit, leaving its journal beside the job.
        hot_journal::makeDatabase(job, 200);
        hot_journal::killMidChange(job, "DELETE FROM T; " + fillerRows(3000));
    }
    // Builds count INSERT statements, each row carrying 100 characters of text.
    static std::string fillerRows(int count) {
        std::string sql;
        for (int i = 0; i < count; ++i)
            sql += "INSERT INTO T VALUES (" + std::to_string(i) + ", '" + std::string(100, 'x') + "');";
        return sql;
    }
};

TEST_F(JournalBrowser, RenameAndDeletePlayTheJournalBackIntoTheJobFirst) {
    auto model = make(Mode::OpenJob);
    // Rename plays the journal back first, so the renamed job holds its 200 rows and no journal
    // remains under either name.
    EXPECT_EQ(model.rename("a.VRN", "b.VRN"), "");
    EXPECT_EQ(hot_journal::state((root / "CF/b.VRN").string()), "ok;200;")
        << "the job as it was before the save";
    EXPECT_FALSE(fs::exists(job + "-journal"));
    EXPECT_FALSE(fs::exists(root / "CF/b.VRN-journal"));

    hot_journal::killMidChange((root / "CF/b.VRN").string(), "DELETE FROM T; " + fillerRows(3000));
    // Delete also plays the journal back first and removes it along with the job.
    EXPECT_EQ(model.remove("b.VRN"), "");
    EXPECT_FALSE(fs::exists(root / "CF/b.VRN"));
    EXPECT_FALSE(fs::exists(root / "CF/b.VRN-journal")) << "no journal left for the next file of that name";
}

TEST_F(JournalBrowser, AJournalThatCannotBePlayedBackRefusesRenameAndDeleteAndKeepsTheJob) {
    auto model = make(Mode::OpenJob);
    {
        // While LockHolder holds its lock on the job, the journal cannot be played back, so
        // rename, delete and copy must all refuse with code 32.
        hot_journal::LockHolder holder(job);
        ASSERT_TRUE(holder.locked());
        EXPECT_EQ(model.rename("a.VRN", "b.VRN"),
                  "Error renaming file: Code = 32 (the job's last save is unfinished)");
        EXPECT_EQ(model.remove("a.VRN"),
                  "Error deleting file: Code = 32 (the job's last save is unfinished)");
        EXPECT_TRUE(fs::exists(job + "-journal"));
        EXPECT_FALSE(fs::exists(root / "CF/b.VRN"));
        ASSERT_TRUE(model.remember("a.VRN", false));
        model.chooseRoot("USB");
        EXPECT_EQ(model.paste([](const std::string&) { return true; }),
                  "Error copying file: Code = 32 (the job's last save is unfinished)");
        // The model goes back to CF before the lock is released, and nothing it tried has changed
        // the job.
        model.chooseRoot("CF");
    }
    // Once the lock is gone the job still reads 200 rows.
    EXPECT_EQ(hot_journal::state(job), "ok;200;");
}

TEST_F(JournalBrowser, AJournalLeftWithoutItsJobIsNeverPlayedIntoAFileGivenItsName) {
    // The journal of another job that went by other means stays behind; a job renamed or pasted to
    // that name must not take it.
    const std::string other = (root / "CF/z.VRN").string();
    hot_journal::makeDatabase(other, 50);
    hot_journal::killMidChange(other, "DELETE FROM T; " + fillerRows(2000));
    // A copy of z's journal goes onto USB as c.VRN-journal, and the original is moved to CF under
    // the same name. Removing z leaves both journals without their job.
    fs::copy_file(other + "-journal", root / "USB/c.VRN-journal");
    fs::rename(other + "-journal", root / "CF/c.VRN-journal");
    fs::remove(other);
    auto model = make(Mode::OpenJob);
    // Renaming a to c must not apply the stray journal: c shows a's 200 rows, and the journal is
    // gone.
    ASSERT_EQ(model.rename("a.VRN", "c.VRN"), "");
    EXPECT_EQ(hot_journal::state((root / "CF/c.VRN").string()), "ok;200;");
    EXPECT_FALSE(fs::exists(root / "CF/c.VRN-journal"));
    ASSERT_TRUE(model.remember("c.VRN", false));
    model.chooseRoot("USB");
    // The same holds for a paste onto USB, where the other stray journal lies.
    EXPECT_EQ(model.paste([](const std::string&) { return true; }), "");
    EXPECT_EQ(hot_journal::state((root / "USB/c.VRN").string()), "ok;200;");
    EXPECT_FALSE(fs::exists(root / "USB/c.VRN-journal"));
}

// A save killed before anything reached the job (the Save Sequence Data dialog was up) leaves a journal
// that is not hot. Opening the job leaves it there; it holds neither a Copy nor a Cut. A journal of a
// change still going on holds both.
TEST_F(Browser, AJournalThatIsNotHotHoldsNoCopyOrCut) {
    const std::string a = (root / "CF/a.VRN").string(), b = (root / "CF/b.VRN").string();
    for (const std::string& job : {a, b}) {
        hot_journal::makeDatabase(job, 200);
        // The trailing false kills the change before the journal header is synced, so the
        // journal's first byte stays 0.
        hot_journal::killMidChange(job, "DELETE FROM T WHERE N < 5;", false);
        std::ifstream journal(job + "-journal", std::ios::binary);
        ASSERT_EQ(journal.get(), 0) << "a header never synced";
    }
    // The job is opened (and stays open) as the program opens it: SQLite reads it, the journal stays.
    sqlite3* open = hot_journal::openFile(a);
    // This connection to a stays open until the end of the test.
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(hot_journal::state(a), "ok;200;");
    ASSERT_TRUE(fs::exists(a + "-journal"));

    auto model = make(Mode::OpenJob);
    ASSERT_TRUE(model.remember("a.VRN", false));
    model.chooseRoot("USB");
    // A journal that is not hot does not block the copy, and the paste leaves no journal at either
    // end.
    EXPECT_EQ(model.paste([](const std::string&) { return true; }), "");
    EXPECT_EQ(hot_journal::state((root / "USB/a.VRN").string()), "ok;200;");
    EXPECT_FALSE(fs::exists(a + "-journal"));
    EXPECT_FALSE(fs::exists(root / "USB/a.VRN-journal"));

    model.chooseRoot("CF");
    // The cut of b works the same way and removes both b and its journal.
    ASSERT_TRUE(model.remember("b.VRN", true));
    model.chooseRoot("USB");
    EXPECT_EQ(model.paste([](const std::string&) { return true; }), "");
    EXPECT_EQ(hot_journal::state((root / "USB/b.VRN").string()), "ok;200;");
    EXPECT_FALSE(fs::exists(b)) << "cut";
    EXPECT_FALSE(fs::exists(b + "-journal"));

    // A change going on in the open job: its journal is live, and the job is not copied meanwhile.
    ASSERT_EQ(sqlite3_exec(open, "BEGIN IMMEDIATE; DELETE FROM T WHERE N < 5;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // BEGIN IMMEDIATE with an uncommitted delete keeps the journal live while the transaction is
    // open.
    ASSERT_TRUE(fs::exists(a + "-journal"));
    model.chooseRoot("CF");
    ASSERT_TRUE(model.remember("a.VRN", false));
    // newFolder moves into the new folder, so the paste targets CF/copy.
    EXPECT_EQ(model.newFolder("copy"), "");
    EXPECT_EQ(model.paste([](const std::string&) { return true; }),
              "Error copying file: Code = 32 (the job's last save is unfinished)");
    EXPECT_TRUE(fs::exists(a + "-journal"));
    ASSERT_EQ(sqlite3_exec(open, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(open);
    // After the commit the five rows with N below 5 are gone, leaving 195.
    EXPECT_EQ(hot_journal::state(a), "ok;195;");
}

// An Export killed while it built the new job leaves its hidden build file and the journal beside it;
// neither is listed, and the start-up's sweep removes them wherever they lie.
TEST_F(Browser, WhatAnInterruptedExportLeftIsNeitherListedNorKept) {
    // The hidden build file is named after the target job with a .new- suffix. makeDatabase and
    // killMidChange leave a journal beside it.
    const std::string build = (root / "CF/jobs/.site.VRN.new-Ab3dE9").string();
    fs::create_directories(root / "CF/jobs");
    write("CF/jobs/site.VRN", "job");
    hot_journal::makeDatabase(build, 200);
    hot_journal::killMidChange(build, "DELETE FROM T;");
    write("USB/.old.VRN.new-q1W2e3", "");
    auto model = make(Mode::OpenJob);
    model.setFilterByExtension(false);
    model.accept("jobs", "", true);
    // Even with the extension filter off, neither the build file nor its journal is listed.
    EXPECT_EQ(names(model), (std::vector<std::string>{"site.VRN"}));

    // Three files are removed: the build file, its journal and the empty build file on USB.
    // site.VRN is kept.
    EXPECT_EQ(jobdb::JobJournal::removeLeftoversBelow(root.string()), 3);
    EXPECT_FALSE(fs::exists(build));
    EXPECT_FALSE(fs::exists(build + "-journal"));
    EXPECT_FALSE(fs::exists(root / "USB/.old.VRN.new-q1W2e3"));
    EXPECT_EQ(read("CF/jobs/site.VRN"), "job");
}

// A copy killed 1 MiB into its file (a paste, a Cut to the other medium, the clock's state) leaves its
// temporary beside the target; the start-up's sweep removes it in any folder, and a user's files that
// only look like one stay.
TEST_F(Browser, WhatAKilledCopyLeftIsRemovedAtStartUp) {
    write("CF/sub/big.VRN", "");
    fs::resize_file(root / "CF/sub/big.VRN", 4 << 20);
    // Runs AtomicFile::copy in a forked child whose file size is limited to 1 MiB, so the write
    // past that limit kills the child with SIGXFSZ and leaves the temporary behind. Core dumps are
    // turned off for the child.
    const auto killedCopy = [&](const std::string& target) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit noCore{0, 0}, oneMiB{1 << 20, 1 << 20};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::setrlimit(RLIMIT_FSIZE, &oneMiB); // the write past 1 MiB kills the process (SIGXFSZ)
            (void)plat::AtomicFile::copy(root / "CF/sub/big.VRN", root / target);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A normal exit means the copy ended without being killed, which fails this check.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
            << target << ": the copy was not killed";
    };
    std::vector<fs::path> left;
    // In each folder exactly one temporary is left, holding exactly the 1 MiB that was written;
    // the target itself is never created.
    for (const std::string folder : {"CF/sub", "USB", "windows"}) {
        killedCopy(folder + "/copy");
        std::vector<fs::path> here;
        for (const auto& entry : fs::directory_iterator(root / folder))
            if (entry.path().filename().string().starts_with(".vorne-tmp")) here.push_back(entry.path());
        ASSERT_EQ(here.size(), 1u) << folder;
        EXPECT_EQ(fs::file_size(here[0]), 1u << 20) << folder;
        left.push_back(here[0]);
    }
    // Names that resemble a temporary but differ in length, leading dot, case, a hyphen or a
    // suffix; the sweep must keep every one.
    const std::vector<std::string> alike{
        "CF/.vorne-tmpAbC12",      "CF/.vorne-tmpAbC1234", "CF/vorne-tmpAbC123", "CF/.vorne-tmpAb-123",
        "CF/.vorne-tmpAbC123.VRN", "CF/.VORNE-TMPAbC123",  "CF/.vorne-tmp",      "USB/.vorne-tmpAbC12Z~"};
    for (const std::string& name : alike)
        write(name, "mine");
    // A folder whose name matches the pattern is not removed either.
    write("CF/.vorne-tmpDir123/keep", "mine"); // a folder of that name

    // Three removals: one temporary in each of the three folders.
    EXPECT_EQ(jobdb::JobJournal::removeLeftoversBelow(root.string()), 3);
    for (const fs::path& temporary : left)
        EXPECT_FALSE(fs::exists(temporary)) << temporary;
    for (const std::string folder : {"CF/sub", "USB", "windows"})
        EXPECT_FALSE(fs::exists(root / folder / "copy")) << folder;
    for (const std::string& name : alike)
        EXPECT_EQ(read(name), "mine") << name;
    EXPECT_EQ(read("CF/.vorne-tmpDir123/keep"), "mine");
    // The source of the killed copies is left unchanged.
    EXPECT_EQ(fs::file_size(root / "CF/sub/big.VRN"), 4u << 20);
}

// A copy still being written keeps its temporary through a sweep, and completes: a copy in this process,
// and one in another process (a paste in another program on the root, whose start-up sweeps it).
TEST_F(Browser, ACopyGoingOnKeepsItsTemporaryThroughASweep) {
    const fs::path pipe = root / "CF/pipe";
    // A FIFO as the source keeps the copy reading until the writer closes it, so the sweep can run
    // while the copy is midway.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const bool inAnotherProcess : {false, true}) {
        SCOPED_TRACE(inAnotherProcess ? "a copy in another process" : "a copy in this process");
        fs::remove(root / "USB/a.VRN");
        plat::FsStatus copied;
        std::thread copy;
        pid_t child = -1;
        if (inAnotherProcess) {
            child = ::fork();
            ASSERT_GE(child, 0);
            // The child's exit status carries the copy's result: 0 means success.
            if (child == 0) ::_exit(plat::AtomicFile::copy(pipe, root / "USB/a.VRN").ok() ? 0 : 1);
        } else {
            copy = std::thread([&] { copied = plat::AtomicFile::copy(pipe, root / "USB/a.VRN"); });
        }
        // Opening the write end blocks until the copy has opened the read end.
        const int writer = ::open(pipe.c_str(), O_WRONLY); // waits for the copy to open the pipe
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::write(writer, "job", 3), 3);
        const auto temporary = [&] {
            for (const auto& entry : fs::directory_iterator(root / "USB"))
                if (entry.path().filename().string().starts_with(".vorne-tmp")) return true;
            return false;
        };
        // The copy has its temporary and holds it (a name taken before its hold may still go to a
        // sweep, and the copy then takes a fresh one).
        const auto held = [&] {
            // A temporary counts as held when a fresh open cannot take flock on it without
            // waiting. flock conflicts between separate opens even within one process, so the copy
            // running in a thread is detected too.
            for (const auto& entry : fs::directory_iterator(root / "USB")) {
                if (!entry.path().filename().string().starts_with(".vorne-tmp")) continue;
                const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
                const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
                if (fd >= 0) ::close(fd);
                if (taken) return true;
            }
            return false;
        };
        // Polls every 5 ms for up to 60 s until the copy holds its temporary.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!held() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(held());
        // The sweep removes nothing while the temporary is held, and the temporary is still there
        // afterwards.
        EXPECT_EQ(jobdb::JobJournal::removeLeftoversBelow(root.string()), 0);
        EXPECT_TRUE(temporary());
        ::close(writer);
        // Closing the writer ends the input so the copy completes; its result is checked in the
        // child's exit status or the thread's FsStatus.
        if (inAnotherProcess) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy failed";
        } else {
            copy.join();
            EXPECT_TRUE(copied.ok()) << copied.message();
        }
        // The finished copy holds the three bytes written through the pipe.
        EXPECT_EQ(read("USB/a.VRN"), "job");
    }
}

TEST_F(Browser, MediumRemovedWhileBrowsing) {
    write("CF/jobs/a.VRN", "");
    auto model = make(Mode::OpenJob);
    model.accept("jobs", "", true);
    // The whole medium vanishes while the model is inside jobs.
    fs::remove_all(root / "CF");
    // fillList returns an error message, empties the list and marks the root absent.
    EXPECT_NE(model.fillList(), "");
    EXPECT_TRUE(model.items().empty());
    EXPECT_FALSE(model.rootPresent());
    EXPECT_EQ(model.accept("a", "", true).kind, Choice::Message);
    // newFolder reports an invalid path on a medium that is not there.
    EXPECT_EQ(model.newFolder("x"), "Error creating folder: Invalid path.");
    // Scanning again finds only USB and switches the storage root to it.
    model.fillRoots();
    EXPECT_EQ(model.roots(), std::vector<std::string>{"USB"});
    EXPECT_EQ(model.storageRoot(), FileBrowserModel::Usb);
}

// The writes the program's end is told of: written, not written, or still being written when the
// process goes; and what the card keeps of a write whose process went while the card held its sync.

#include "platform/base/WriteLog.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/Event.h"
#include "platform/base/FileSync.h"
#include "platform/base/Registry.h"
#include "tests/platform/base/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace plat;

namespace {

class WriteLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteLog::reset();
        DebugOutput::setSink([this](std::string_view line) {
            std::lock_guard lock(mutex);
            if (line.find("WriteLog") != std::string_view::npos) lines.emplace_back(line);
        });
    }
    void TearDown() override {
        FileSync::setHold({});
        DebugOutput::resetSink();
        WriteLog::reset();
    }
    std::vector<std::string> logged() {
        std::lock_guard lock(mutex);
        return lines;
    }
    // The one outcome logged, with the tick stamp cut off.
    std::string only() {
        auto all = logged();
        std::erase_if(all,
                      [](const std::string& l) { return l.find(": being written") != std::string::npos; });
        if (all.size() != 1) return "lines: " + std::to_string(all.size());
        const std::string& line = all.front();
        const std::size_t at = line.find("WriteLog ");
        std::string text = line.substr(at + 9);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

struct OutcomeCase {
    const char* name;
    bool endBeganFirst; // the end began before the write did (else while it was under way)
    int outcome;        // 1 written, 0 not written, -1 still under way when the process goes
    const char* line;   // what is logged; empty: nothing
};

class WriteOutcome : public WriteLogTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(WriteOutcome, IsLoggedOnceTheEndBegan) {
    const OutcomeCase& c = GetParam();
    if (c.endBeganFirst) WriteLog::endBegins();
    {
        WriteLog::Write write("/card/kzo/BPAIRS.DAT", "the old file or the new one");
        if (!c.endBeganFirst) WriteLog::endBegins();
        if (c.outcome < 0) EXPECT_EQ(WriteLog::tellUnfinished(), 1);
        if (c.outcome >= 0) write.done(c.outcome == 1, "No space left on device");
        // Told as still being written: its end, now or as it goes, adds nothing.
        if (c.outcome < 0) write.done(true);
    }
    EXPECT_EQ(only(), c.line);
    // A write begun once the end began says so first.
    const auto all = logged();
    EXPECT_EQ(all.size(), c.endBeganFirst ? 2u : 1u);
    if (c.endBeganFirst)
        EXPECT_NE(all.front().find("/card/kzo/BPAIRS.DAT: being written"), std::string::npos);
    EXPECT_EQ(WriteLog::tellUnfinished(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteOutcome,
    ::testing::Values(
        OutcomeCase{"Written", true, 1, "/card/kzo/BPAIRS.DAT: written"},
        OutcomeCase{"WrittenBegunBeforeTheEnd", false, 1, "/card/kzo/BPAIRS.DAT: written"},
        OutcomeCase{"NotWritten", true, 0, "/card/kzo/BPAIRS.DAT: NOT written (No space left on device)"},
        OutcomeCase{"StillUnderWay", false, -1,
                    "/card/kzo/BPAIRS.DAT: still being written at the end (the old file or the new one)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Before the end the program's writes are the callers' to tell: nothing here.
TEST_F(WriteLogTest, BeforeTheEndNothingIsLogged) {
    WriteLog::Write written("a", "k");
    written.done(true);
    WriteLog::Write failed("b", "k");
    failed.done(false, "why");
    EXPECT_TRUE(logged().empty());
}

// A whole-file write whose sync the card holds is still being written when the end looks; once the
// card lets it go, it is written, and not told twice.
TEST_F(WriteLogTest, AFileWriteHeldAtItsSyncIsStillBeingWrittenAtTheEnd) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "TTYPES.DAT";
    Event held, release;
    FileSync::setHold([&] {
        held.set();
        release.wait(kInfinite);
    });
    std::thread writer([&] { EXPECT_TRUE(AtomicFile::write(file, "new", 3).ok()); });
    ASSERT_TRUE(held.wait(60000));
    WriteLog::endBegins();
    EXPECT_EQ(WriteLog::tellUnfinished(), 1);
    release.set();
    writer.join();
    const auto all = logged();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all[0].find(file.string() + ": still being written at the end (the card keeps the old file or "
                                          "the new one, whole; a temporary left goes at the next start)"),
              std::string::npos)
        << all[0];
    EXPECT_EQ(contents(file), "new");
}

// A write that fails once the end began says why.
TEST_F(WriteLogTest, AFileNotWrittenAtTheEndSaysWhy) {
    testing_support::TempDir dir;
    WriteLog::endBegins();
    EXPECT_FALSE(AtomicFile::write(dir.path() / "gone" / "TTYPES.DAT", "new", 3).ok());
    const auto all = logged();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0].find("TTYPES.DAT: being written"), std::string::npos) << all[0];
    EXPECT_NE(all[1].find("TTYPES.DAT: NOT written (Cannot create a temporary file for"), std::string::npos)
        << all[1];
}

// The process goes while the card holds a write's sync (the program's cut): what the card keeps is the
// old contents or the new, whole, never a mix; a file's temporary left beside it goes at the next start.
using Arm = std::function<void()>; // from here on the writer's first sync is held for good
struct HeldCase {
    const char* name;
    std::function<void(const std::filesystem::path& dir)> before;            // in the test
    std::function<void(const std::filesystem::path& dir, const Arm&)> write; // in the writer
    std::function<void(const std::filesystem::path& dir)> check;             // afterwards
};

class KeptByTheCard : public WriteLogTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(KeptByTheCard, WhenTheProcessGoesDuringAHeldSync) {
    testing_support::TempDir dir;
    GetParam().before(dir.path());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The held sync tells the test and never returns: the test ends this process.
        const Arm arm = [&] {
            FileSync::setHold([&] {
                const char c = 1;
                [[maybe_unused]] const auto n = ::write(ready[1], &c, 1);
                for (;;)
                    ::pause();
            });
        };
        GetParam().write(dir.path(), arm);
        ::_exit(3);
    }
    ::close(ready[1]);
    char c = 0;
    const bool reached = ::read(ready[0], &c, 1) == 1; // end of file: the writer ended unheld
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ASSERT_TRUE(reached) << "the write never reached its sync";
    GetParam().check(dir.path());
}

namespace {

constexpr const char* kKey = "Software\\KZO\\JVL";

std::uint32_t storedCounter(const std::filesystem::path& dir) {
    Registry registry;
    EXPECT_EQ(registry.open(Registry::defaultPath(dir)), ERROR_SUCCESS);
    EXPECT_TRUE(registry.integrityOk());
    RegValue value;
    EXPECT_EQ(registry.queryValue(HKEY_LOCAL_MACHINE, kKey, "Counter", value), ERROR_SUCCESS);
    std::uint32_t n = 0;
    if (value.data.size() == 4) std::memcpy(&n, value.data.data(), 4);
    return n;
}

void setCounter(Registry& registry, std::uint32_t n) {
    registry.createKey(HKEY_LOCAL_MACHINE, kKey);
    registry.setValue(HKEY_LOCAL_MACHINE, kKey, "Counter", REG_DWORD, &n, 4);
}

void checkFile(const std::filesystem::path& dir, const std::string& old) {
    const auto file = dir / "BPAIRS.DAT";
    const bool exists = std::filesystem::exists(file);
    EXPECT_EQ(exists, !old.empty());
    if (exists) EXPECT_EQ(contents(file), old);
    // The temporary left beside it is no one's: the next start takes it away.
    EXPECT_EQ(AtomicFile::removeLeftovers(dir), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), exists ? 1 : 0);
}

void writeNew(const std::filesystem::path& dir, const Arm& arm) {
    arm();
    (void)AtomicFile::write(dir / "BPAIRS.DAT", "new!", 4);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptByTheCard,
    ::testing::Values(
        HeldCase{"AFileOverAnOldOne",
                 [](const auto& dir) { ASSERT_TRUE(AtomicFile::write(dir / "BPAIRS.DAT", "old", 3).ok()); },
                 writeNew, [](const auto& dir) { checkFile(dir, "old"); }},
        HeldCase{"ANewFile", [](const auto&) {}, writeNew, [](const auto& dir) { checkFile(dir, ""); }},
        HeldCase{"ARegistryValue",
                 [](const auto& dir) {
                     Registry registry;
                     ASSERT_EQ(registry.open(Registry::defaultPath(dir)), ERROR_SUCCESS);
                     setCounter(registry, 1);
                 },
                 [](const auto& dir, const Arm& arm) {
                     Registry registry;
                     (void)registry.open(Registry::defaultPath(dir));
                     arm();
                     setCounter(registry, 2);
                 },
                 [](const auto& dir) {
                     const std::uint32_t n = storedCounter(dir);
                     EXPECT_TRUE(n == 1 || n == 2) << n;
                 }},
        HeldCase{"TheRegistrysClose", [](const auto&) {},
                 [](const auto& dir, const Arm& arm) {
                     Registry registry;
                     (void)registry.open(Registry::defaultPath(dir));
                     setCounter(registry, 7);
                     arm(); // the close writes the journal back into the store
                     registry.close();
                 },
                 [](const auto& dir) { EXPECT_EQ(storedCounter(dir), 7u); }}),
    [](const auto& info) { return std::string(info.param.name); });

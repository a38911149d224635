/*
 * Tests the registry store kept in one file. The tests cover what a new store is seeded with,
 * case-insensitive keys and typed values, and persistence across a reopen without reseeding. They
 * also cover refusal of a file that is not a store, and survival of a writer killed mid-write.
 * Each RegistryStore test opens a fresh store at defaultPath of its own temporary folder. Calls
 * take a root handle and a backslash path and return ERROR_* codes; values come back as a RegValue
 * holding a type and raw bytes.
 */
#include "platform/base/Registry.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/TimeZoneInformation.h"
#include "platform/base/Utf16.h"
#include "tests/platform/base/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace plat;

namespace {

class RegistryStore : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::filesystem::path file = Registry::defaultPath(dir.path());
    Registry registry;
    void SetUp() override { ASSERT_EQ(registry.open(file), ERROR_SUCCESS); }
};

// Reads a DWORD's four bytes in host byte order. Data of any other size gives 0, so a value of the
// wrong size fails the equality checks instead of being read past its end.
std::uint32_t dwordOf(const RegValue& v) {
    std::uint32_t n = 0;
    if (v.data.size() == 4) std::memcpy(&n, v.data.data(), 4);
    return n;
}

} // namespace

TEST_F(RegistryStore, NewStoreHoldsWhatTheDeviceShips) {
    std::vector<std::string> zones;
    ASSERT_EQ(registry.enumSubkeys(HKEY_LOCAL_MACHINE, "Time Zones", zones), ERROR_SUCCESS);
    for (const char* name :
         {"UTC", "GMT Standard Time", "W. Europe Standard Time", "Central Europe Standard Time",
          "Eastern Standard Time", "Central Standard Time", "Mountain Standard Time", "Pacific Standard Time",
          "Tokyo Standard Time", "AUS Eastern Standard Time"})
        EXPECT_NE(std::find(zones.begin(), zones.end(), name), zones.end()) << name;
    // The comparator upper-cases copies of both names, so the zones must come back sorted
    // case-insensitively.
    EXPECT_TRUE(std::is_sorted(zones.begin(), zones.end(), [](const std::string& a, const std::string& b) {
        std::string x = a, y = b;
        for (auto* s : {&x, &y})
            for (char& c : *s)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return x < y;
    }));

    // Every zone must carry a 44-byte binary TZI and three UTF-16 strings. Each string needs at
    // least 4 bytes, one character plus a two-byte zero terminator.
    for (const std::string& zone : zones) {
        const std::string key = "Time Zones\\" + zone;
        RegValue tzi, text;
        ASSERT_EQ(registry.queryValue(HKEY_LOCAL_MACHINE, key, "TZI", tzi), ERROR_SUCCESS) << zone;
        EXPECT_EQ(tzi.type, REG_BINARY);
        EXPECT_EQ(tzi.data.size(), 44u);
        for (const char* name : {"Display", "Std", "Dlt"}) {
            ASSERT_EQ(registry.queryValue(HKEY_LOCAL_MACHINE, key, name, text), ERROR_SUCCESS)
                << zone << name;
            EXPECT_EQ(text.type, REG_SZ);
            ASSERT_GE(text.data.size(), 4u);
            EXPECT_EQ(text.data[text.data.size() - 1], 0); // terminated UTF-16
            EXPECT_EQ(text.data[text.data.size() - 2], 0);
        }
    }
    // Eastern time: bias 300, daylight -60, first Sunday of November and second Sunday of March at 2:00.
    RegValue tzi;
    // Key and value names in mixed case still find the seeded data.
    ASSERT_EQ(registry.queryValue(HKEY_LOCAL_MACHINE, "time zones\\EASTERN standard time", "tzi", tzi),
              ERROR_SUCCESS);
    TimeZoneInformation eastern;
    ASSERT_TRUE(eastern.fromTzi(tzi.data.data(), tzi.data.size()));
    EXPECT_EQ(eastern.Bias, 300);
    EXPECT_EQ(eastern.DaylightBias, -60);
    // wDay holds which occurrence of the weekday in the month, 1 for the first and 2 for the
    // second, not a day of the month.
    EXPECT_EQ(eastern.StandardDate.wMonth, 11);
    EXPECT_EQ(eastern.StandardDate.wDay, 1);
    EXPECT_EQ(eastern.DaylightDate.wMonth, 3);
    EXPECT_EQ(eastern.DaylightDate.wDay, 2);

    RegValue autoDst;
    ASSERT_EQ(registry.queryValue(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Clock", "AutoDST", autoDst),
              ERROR_SUCCESS);
    EXPECT_EQ(autoDst.type, REG_DWORD);
    EXPECT_EQ(dwordOf(autoDst), 1u);
    // The TOUCH key is seeded, but it holds no values.
    EXPECT_EQ(registry.openKey(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\TOUCH"), ERROR_SUCCESS);
    std::vector<std::string> values;
    ASSERT_EQ(registry.enumValues(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\TOUCH", values), ERROR_SUCCESS);
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(registry.integrityOk());
}

TEST_F(RegistryStore, KeysAndValuesAreCaseInsensitiveAndTyped) {
    ASSERT_EQ(registry.createKey(HKEY_CURRENT_USER, "Software\\KZO\\JVL\\COLORS"), ERROR_SUCCESS);
    EXPECT_EQ(registry.openKey(HKEY_CURRENT_USER, "software\\kzo\\jvl\\colors"), ERROR_SUCCESS);
    EXPECT_EQ(registry.openKey(HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL\\COLORS"), ERROR_FILE_NOT_FOUND);
    // A handle that is not a known root gives ERROR_INVALID_HANDLE, not ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(registry.openKey(0x12345678u, "Software"), ERROR_INVALID_HANDLE);

    const std::uint32_t c0 = 0x00FFA078;
    ASSERT_EQ(registry.setValue(HKEY_CURRENT_USER, "SOFTWARE\\kzo\\JVL\\Colors", "C0", REG_DWORD, &c0, 4),
              ERROR_SUCCESS);
    RegValue v;
    ASSERT_EQ(registry.queryValue(HKEY_CURRENT_USER, "Software\\KZO\\JVL\\COLORS", "c0", v), ERROR_SUCCESS);
    EXPECT_EQ(v.type, REG_DWORD);
    EXPECT_EQ(dwordOf(v), c0);

    // Rewriting under another spelling replaces the one value, and may change its type.
    const auto text = Utf16::toBytes("blue", true);
    ASSERT_EQ(registry.setValue(HKEY_CURRENT_USER, "Software\\KZO\\JVL\\COLORS", "C0", REG_SZ, text.data(),
                                text.size()),
              ERROR_SUCCESS);
    std::vector<std::string> values;
    ASSERT_EQ(registry.enumValues(HKEY_CURRENT_USER, "Software\\KZO\\JVL\\COLORS", values), ERROR_SUCCESS);
    // After the rewrite, the key holds one value, not a C0 and a c0 side by side.
    ASSERT_EQ(values.size(), 1u);
    ASSERT_EQ(registry.queryValue(HKEY_CURRENT_USER, "Software\\KZO\\JVL\\COLORS", "C0", v), ERROR_SUCCESS);
    EXPECT_EQ(v.type, REG_SZ);
    EXPECT_EQ(Utf16::fromBytes(v.data.data(), v.data.size()), "blue");

    // A value needs its key; the root itself takes values.
    EXPECT_EQ(registry.setValue(HKEY_CURRENT_USER, "Nowhere", "x", REG_DWORD, &c0, 4), ERROR_FILE_NOT_FOUND);
    // An empty subkey path addresses the root key itself.
    EXPECT_EQ(registry.setValue(HKEY_CURRENT_USER, "", "Top", REG_BINARY, "\x01\x02", 2), ERROR_SUCCESS);
    EXPECT_EQ(registry.queryValue(HKEY_CURRENT_USER, "", "top", v), ERROR_SUCCESS);
    EXPECT_EQ(v.data, (std::vector<std::uint8_t>{1, 2}));
    // A key name of 256 characters is refused.
    EXPECT_EQ(registry.createKey(HKEY_CURRENT_USER, std::string(256, 'k')), ERROR_INVALID_PARAMETER);

    EXPECT_EQ(registry.deleteValue(HKEY_CURRENT_USER, "Software\\KZO\\JVL\\COLORS", "c0"), ERROR_SUCCESS);
    // Deleting the same value a second time gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(registry.deleteValue(HKEY_CURRENT_USER, "Software\\KZO\\JVL\\COLORS", "c0"),
              ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(registry.setValue(HKEY_CURRENT_USER, "Software\\KZO\\JVL\\COLORS", "C1", REG_DWORD, &c0, 4),
              ERROR_SUCCESS);
    // deleteKey removes kzo together with its subkeys and their values, and leaves the parent
    // Software in place. The root, given as an empty path, cannot be deleted.
    EXPECT_EQ(registry.deleteKey(HKEY_CURRENT_USER, "software\\kzo"), ERROR_SUCCESS);
    EXPECT_EQ(registry.openKey(HKEY_CURRENT_USER, "Software\\KZO\\JVL\\COLORS"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.openKey(HKEY_CURRENT_USER, "Software"), ERROR_SUCCESS);
    EXPECT_EQ(registry.deleteKey(HKEY_CURRENT_USER, ""), ERROR_INVALID_PARAMETER);
}

// Both a changed value and a deleted seeded key persist after close and reopen. Reopening a store
// that exists does not seed UTC again.
TEST_F(RegistryStore, ValuesSurviveARestartAndAreNotReseeded) {
    const std::uint32_t off = 0;
    ASSERT_EQ(
        registry.setValue(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Clock", "AutoDST", REG_DWORD, &off, 4),
        ERROR_SUCCESS);
    ASSERT_EQ(registry.deleteKey(HKEY_LOCAL_MACHINE, "Time Zones\\UTC"), ERROR_SUCCESS);
    registry.close();

    Registry reopened;
    ASSERT_EQ(reopened.open(file), ERROR_SUCCESS);
    RegValue v;
    ASSERT_EQ(reopened.queryValue(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Clock", "AutoDST", v),
              ERROR_SUCCESS);
    EXPECT_EQ(dwordOf(v), 0u);
    EXPECT_EQ(reopened.openKey(HKEY_LOCAL_MACHINE, "Time Zones\\UTC"), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryFile, AFileThatIsNotAStoreIsRefused) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "registry.db";
    std::ofstream(file) << "this is not a database, just some text that fills more than a header would need";
    Registry registry;
    // The refusal is the caller's to tell (the program says it in its own words): nothing is logged,
    // and openError says why.
    std::vector<std::string> logged;
    DebugOutput::setSink([&](std::string_view line) { logged.emplace_back(line); });
    // The text is longer than a header would need, so the open is refused because of the content,
    // not the size. The refusal is reported through openError, not through the DebugOutput sink.
    EXPECT_NE(registry.open(file), ERROR_SUCCESS);
    DebugOutput::resetSink();
    EXPECT_TRUE(logged.empty()) << logged.front();
    EXPECT_NE(registry.openError().find(file.string() + " is not usable: file is not a database"),
              std::string::npos)
        << registry.openError();
    EXPECT_FALSE(registry.isOpen());
    // A registry whose open failed answers every call with ERROR_INVALID_HANDLE.
    EXPECT_EQ(registry.openKey(HKEY_LOCAL_MACHINE, "Time Zones"), ERROR_INVALID_HANDLE);
}

// A writer killed at any moment leaves a store that opens and holds complete values: each one as
// before the interrupted write, or as written.
TEST(RegistryFile, SurvivesAKillInTheMiddleOfWrites) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "registry.db";
    const char* key = "Software\\KZO\\Test";
    {
        Registry registry;
        ASSERT_EQ(registry.open(file), ERROR_SUCCESS);
        ASSERT_EQ(registry.createKey(HKEY_LOCAL_MACHINE, key), ERROR_SUCCESS);
    }
    for (std::uint32_t round = 1; round <= 4; ++round) {
        // Each round counts up from its own base, so round 1 writes 1,000,001 and upward. A
        // counter above start + 2 must therefore come from this round's writer.
        const std::uint32_t start = round * 1'000'000;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child writes the counter and then the blob, forever, until it is killed. _exit with
        // status 2 on a failed open skips the parent's destructors and test state.
        if (child == 0) {
            Registry registry;
            if (registry.open(file) != ERROR_SUCCESS) ::_exit(2);
            for (std::uint32_t i = start + 1;; ++i) {
                // A counter, and a blob whose every byte repeats it: a torn write would show.
                std::vector<std::uint8_t> blob(3000, static_cast<std::uint8_t>(i));
                registry.setValue(HKEY_LOCAL_MACHINE, key, "Counter", REG_DWORD, &i, 4);
                registry.setValue(HKEY_LOCAL_MACHINE, key, "Blob", REG_BINARY, blob.data(), blob.size());
            }
        }
        // Whatever fails below, the writer does not outlive this round.
        struct Reaper {
            pid_t& pid;
            ~Reaper() {
                if (pid > 0) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, nullptr, 0);
                }
            }
        } reaper{child};
        // Wait until this writer has got values in, then kill it at a moment that varies by round.
        {
            Registry watcher;
            ASSERT_EQ(watcher.open(file), ERROR_SUCCESS);
            RegValue counter;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Polls until the counter is past the second write of this round, or until 20 seconds
            // have gone by.
            while (!(watcher.queryValue(HKEY_LOCAL_MACHINE, key, "Counter", counter) == ERROR_SUCCESS &&
                     dwordOf(counter) > start + 2) &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // An extra 3, 6, 9 or 12 ms moves the kill to a different point in the write loop each
        // round.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * round));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        child = 0;
        // The writer must have died from the signal, not exited by itself, for example with code
        // 2.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;

        Registry reopened;
        ASSERT_EQ(reopened.open(file), ERROR_SUCCESS);
        EXPECT_TRUE(reopened.integrityOk());
        RegValue counter, blob;
        ASSERT_EQ(reopened.queryValue(HKEY_LOCAL_MACHINE, key, "Counter", counter), ERROR_SUCCESS);
        ASSERT_EQ(counter.type, REG_DWORD);
        ASSERT_EQ(counter.data.size(), 4u);
        const std::uint32_t last = dwordOf(counter);
        EXPECT_GT(last, start + 2) << "the writer never got going";
        ASSERT_EQ(reopened.queryValue(HKEY_LOCAL_MACHINE, key, "Blob", blob), ERROR_SUCCESS);
        ASSERT_EQ(blob.data.size(), 3000u);
        EXPECT_TRUE(std::all_of(blob.data.begin(), blob.data.end(),
                                [&](std::uint8_t b) { return b == blob.data[0]; }));
        // The blob follows the counter, so it holds the counter's value or the one before.
        const auto low = static_cast<std::uint8_t>(last);
        EXPECT_TRUE(blob.data[0] == low || blob.data[0] == static_cast<std::uint8_t>(low - 1));
        // The seeded time zones are still there after every kill.
        EXPECT_EQ(reopened.openKey(HKEY_LOCAL_MACHINE, "Time Zones\\Tokyo Standard Time"), ERROR_SUCCESS);
    }
}

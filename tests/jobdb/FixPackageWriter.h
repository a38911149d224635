#pragma once
// Update packages for tests: the package's SQLite database (registry rows, files, routines) built in a
// scratch file, followed by the packed files, behind the package header.

#include "jobdb/DBUtility.h"
#include "jobdb/FixPackage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fixtest {

struct PackedFile {
    std::string name;
    std::string content;
    std::int64_t flags = 0;
    std::int64_t offsetDelta = 0; // added to the real offset
    std::int64_t sumDelta = 0;    // added to the real sum
};

struct RegRow {
    std::int64_t hkey;
    std::string subkey, name;
    std::int32_t type;
    jobdb::SqlValue value;
    std::int64_t flags;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of a package of the given rows; `scratch` is the host path its database is built in.
inline std::string packageBytes(const std::string& scratch, const std::vector<PackedFile>& files,
                                const std::vector<RegRow>& regs,
                                const std::vector<std::pair<std::string, std::string>>& scripts) {
    namespace DBUtility = jobdb::DBUtility;
    std::filesystem::remove(scratch);
    sqlite3* db = DBUtility::open(scratch);
    EXPECT_TRUE(
        DBUtility::exec(db, "CREATE TABLE T_REGISTRY (HKEY, SUBKEY, VALUENAME, TYPE, VALUE, FLAGS);"));
    EXPECT_TRUE(DBUtility::exec(db, "CREATE TABLE T_FILES (FILENAME, OFFSET, SIZE, CKSUM, FLAGS);"));
    EXPECT_TRUE(DBUtility::exec(db, "CREATE TABLE T_SCRIPTS (LIBRARY, PROCNAME, FLAGS);"));
    for (const RegRow& r : regs)
        EXPECT_TRUE(DBUtility::exec(
            db, "INSERT INTO T_REGISTRY VALUES (?, ?, ?, ?, ?, ?);",
            {r.hkey, jobdb::sqlText(r.subkey), jobdb::sqlText(r.name), r.type, r.value, r.flags}));
    std::string payload;
    for (const PackedFile& f : files) {
        std::uint32_t sum = 0;
        for (unsigned char c : f.content)
            sum += c;
        EXPECT_TRUE(
            DBUtility::exec(db, "INSERT INTO T_FILES VALUES (?, ?, ?, ?, ?);",
                            {jobdb::sqlText(f.name), std::int64_t(payload.size()) + f.offsetDelta,
                             std::int64_t(f.content.size()), std::int64_t(sum) + f.sumDelta, f.flags}));
        payload += f.content;
    }
    for (const auto& [library, proc] : scripts)
        EXPECT_TRUE(DBUtility::exec(db, "INSERT INTO T_SCRIPTS VALUES (?, ?, ?);",
                                    {jobdb::sqlText(library), jobdb::sqlText(proc), std::int64_t{0}}));
    DBUtility::close(db);
    const std::string database = readAll(scratch);
    std::string bytes(reinterpret_cast<const char*>(jobdb::FixPackage::kMagic), 8);
    const auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    le32(16);
    le32(static_cast<std::uint32_t>(16 + database.size()));
    return bytes + database + payload;
}

} // namespace fixtest

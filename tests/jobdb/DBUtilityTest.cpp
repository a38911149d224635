/*
 * Tests for DBUtility's SQLite helpers: 17-digit timestamp text parsed into and made from
 * plat::SystemTime, quote escaping, exec and query with bound values, and behaviour with null
 * handles. They also show that a StatementCache keeps one prepared statement per SQL text while it
 * lives and finalizes it at the end. A ReadTransaction begins and ends a transaction only when
 * none is already open. openStatements counts the statements SQLite still holds prepared on a
 * connection, which is how the cache is observed.
 */
#include "jobdb/DBUtility.h"
#include "jobdb/ReadTransaction.h"
#include "jobdb/StatementCache.h"

#include "tests/jobdb/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>

using namespace jobdb;

namespace {

// A stop check that asks to stop on every call, so a query using it ends before any row reaches
// the handler.
struct StopAlways : StopCheck {
    bool shouldStop(std::uint32_t) override { return true; }
};

// Opens a database for one test and closes it at scope end; db is null if the open fails.
struct Db {
    sqlite3* db;
    explicit Db(const std::string& path) : db(DBUtility::open(path)) {}
    ~Db() { DBUtility::close(db); }
};

} // namespace

// The layout is YYYYMMDDhhmmssmmm with years 1995 to 2199. The cases step one past each bound, try
// lengths 16 and 18, and put letters among the digits.
TEST(DBUtility, ParseTimestampBoundsAndFields) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"19950101000000000", true},  {"21991231235959999", true},  {"19941231235959999", false},
        {"22000101000000000", false}, {"1995010100000000", false},  {"199501010000000000", false},
        {"19950001000000000", false}, {"19951301000000000", false}, {"19950100000000000", false},
        {"19950132000000000", false}, {"19950101240000000", false}, {"19950101006000000", false},
        {"19950101000060000", false}, {"1995010100000000x", false}, {"2024a615103045123", false},
    };
    for (const auto& c : cases) {
        plat::SystemTime t;
        // wDayOfWeek holds a value that the parser must never write, on success or on failure.
        t.wDayOfWeek = 6;
        EXPECT_EQ(DBUtility::parseTimestamp(c.text, t), c.ok) << c.text;
        if (!c.ok) {
            // A rejected text must leave the output as it was constructed, here with wYear 0.
            EXPECT_EQ(t.wYear, 0) << "output touched by " << c.text;
        }
        EXPECT_EQ(t.wDayOfWeek, 6);
    }
    plat::SystemTime t;
    ASSERT_TRUE(DBUtility::parseTimestamp("20240615103045123", t));
    EXPECT_EQ(t.wYear, 2024);
    EXPECT_EQ(t.wMonth, 6);
    EXPECT_EQ(t.wDay, 15);
    EXPECT_EQ(t.wHour, 10);
    EXPECT_EQ(t.wMinute, 30);
    EXPECT_EQ(t.wSecond, 45);
    EXPECT_EQ(t.wMilliseconds, 123);
}

TEST(DBUtility, MadeTimestampParsesBack) {
    std::string text;
    // makeTimestamp must give 17 characters that parse and print back unchanged.
    DBUtility::makeTimestamp(text);
    ASSERT_EQ(text.size(), 17u);
    plat::SystemTime t;
    EXPECT_TRUE(DBUtility::parseTimestamp(text, t));
    EXPECT_EQ(DBUtility::makeTimestamp(t), text);
}

TEST(DBUtility, EscapeQuotes) {
    std::string out = "untouched";
    // An empty source leaves the output as it was rather than clearing it. Any other source
    // replaces the output with each ' doubled.
    DBUtility::escapeQuotes(out, "");
    EXPECT_EQ(out, "untouched");
    DBUtility::escapeQuotes(out, "O'Brien's");
    EXPECT_EQ(out, "O''Brien''s");
    DBUtility::escapeQuotes(out, "plain");
    EXPECT_EQ(out, "plain");
}

TEST(DBUtility, ExecQueryAndCancel) {
    TempDir dir;
    Db d(dir.file("a.db"));
    ASSERT_NE(d.db, nullptr);
    EXPECT_TRUE(DBUtility::exec(d.db, "CREATE TABLE T (A INTEGER, B TEXT);"));
    EXPECT_TRUE(DBUtility::exec(d.db, "INSERT INTO T VALUES (?, ?);", {std::int32_t{1}, sqlText("x")}));
    // exec succeeds only for statements that finish without a row; a statement that yields a row
    // fails, and so does text that is not SQL.
    EXPECT_FALSE(DBUtility::exec(d.db, "SELECT A FROM T;")) << "a statement that yields a row";
    EXPECT_FALSE(DBUtility::exec(d.db, "NOT SQL"));

    int rows = 0;
    // The handler returns true to continue; rows counts how often it is called.
    RowFunction count([&](sqlite3_stmt*) { return ++rows, true; });
    // Bound values follow in braces, and a query that matches nothing still succeeds.
    EXPECT_TRUE(DBUtility::query(d.db, nullptr, "SELECT A FROM T WHERE A=?;", count, {std::int32_t{2}}));
    EXPECT_EQ(rows, 0) << "empty result: success without a row";
    EXPECT_TRUE(DBUtility::query(d.db, nullptr, "SELECT A FROM T;", count));
    EXPECT_EQ(rows, 1);
    StopAlways stop;
    rows = 0;
    // The stop check makes the query fail before the first row is handed over.
    EXPECT_FALSE(DBUtility::query(d.db, &stop, "SELECT A FROM T;", count));
    EXPECT_EQ(rows, 0);
    RowFunction refuse([](sqlite3_stmt*) { return false; });
    // A handler that returns false makes the whole query fail.
    EXPECT_FALSE(DBUtility::query(d.db, nullptr, "SELECT A FROM T;", refuse));

    // rowid 1 is the only row inserted above, so the table ends up empty.
    EXPECT_TRUE(DBUtility::deleteByRowid(d.db, "T", 1));
    EXPECT_TRUE(DBUtility::query(d.db, nullptr, "SELECT A FROM T;", count));
    EXPECT_EQ(rows, 0);
}

TEST(DBUtility, NullTextReadsAsEmptyAndTextIsUtf16) {
    TempDir dir;
    Db d(dir.file("a.db"));
    ASSERT_TRUE(DBUtility::exec(d.db, "CREATE TABLE T (A TEXT);"));
    ASSERT_TRUE(DBUtility::exec(d.db, "INSERT INTO T VALUES (NULL);"));
    ASSERT_TRUE(DBUtility::exec(d.db, "INSERT INTO T VALUES (?);", {sqlText("Zürich µ €")}));
    std::vector<std::string> seen;
    // columnText reads NULL as an empty string and returns non-ASCII text unchanged.
    RowFunction read([&](sqlite3_stmt* s) { return seen.push_back(DBUtility::columnText(s, 0)), true; });
    ASSERT_TRUE(DBUtility::query(d.db, nullptr, "SELECT A FROM T ORDER BY ROWID;", read));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "");
    EXPECT_EQ(seen[1], "Zürich µ €");
    std::string encoding;
    RowFunction enc([&](sqlite3_stmt* s) { return encoding = DBUtility::columnText(s, 0), true; });
    ASSERT_TRUE(DBUtility::query(d.db, nullptr, "PRAGMA encoding;", enc));
    EXPECT_EQ(encoding, "UTF-16le");
}

TEST(DBUtility, OpenFailureLeavesNothingOpen) {
    // The file cannot be created under a folder that does not exist, so open returns null.
    EXPECT_EQ(DBUtility::open("/nonexistent-folder/x/y.db"), nullptr);
    EXPECT_FALSE(DBUtility::begin(nullptr));
    EXPECT_FALSE(DBUtility::exec(nullptr, "SELECT 1;"));
    // s starts as a non-null value that is never dereferenced, so the test can see prepare set it
    // to null on failure.
    sqlite3_stmt* s = reinterpret_cast<sqlite3_stmt*>(1);
    EXPECT_FALSE(DBUtility::prepare(nullptr, "SELECT 1;", &s));
    EXPECT_EQ(s, nullptr);
}

namespace {

int openStatements(sqlite3* db) {
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        ++n;
    return n;
}

} // namespace

TEST(DBUtility, AStatementCachePreparesEachTextOnceAndANestedUseGetsItsOwn) {
    TempDir dir;
    Db d(dir.file("c.db"));
    ASSERT_TRUE(DBUtility::exec(d.db, "CREATE TABLE T (X INTEGER);"));
    // Without a cache, each exec finalizes its statement before returning.
    EXPECT_EQ(openStatements(d.db), 0) << "without a cache every statement is finalized";
    {
        StatementCache cache(d.db);
        for (std::int32_t i = 0; i < 5; ++i)
            ASSERT_TRUE(DBUtility::exec(d.db, "INSERT INTO T VALUES (?);", {i}));
        EXPECT_EQ(openStatements(d.db), 1) << "one statement, reused with new values";

        // A handler that runs the same query again while the outer one is stepping.
        int outer = 0, inner = 0;
        RowFunction innerRows([&](sqlite3_stmt*) { return ++inner, true; });
        // The outer handler runs the same SELECT while its own statement is still stepping. The
        // cached statement is busy at that point, so the inner query must prepare another.
        RowFunction outerRows([&](sqlite3_stmt* s) {
            ++outer;
            return sqlite3_column_int(s, 0) >= 0 &&
                   DBUtility::query(d.db, nullptr, "SELECT X FROM T ORDER BY X;", innerRows);
        });
        ASSERT_TRUE(DBUtility::query(d.db, nullptr, "SELECT X FROM T ORDER BY X;", outerRows));
        // Five outer rows, each running an inner query over five rows: 5 × 5 = 25 inner calls.
        EXPECT_EQ(outer, 5);
        EXPECT_EQ(inner, 25);
        // Two statements stay prepared: the cached INSERT and the cached SELECT.
        EXPECT_EQ(openStatements(d.db), 2) << "the nested copy is finalized, the cached one kept";
        // A statement on a missing table fails, and the cache still serves the insert that
        // follows.
        EXPECT_FALSE(DBUtility::exec(d.db, "INSERT INTO Missing VALUES (1);"));
        EXPECT_TRUE(DBUtility::exec(d.db, "INSERT INTO T VALUES (?);", {std::int32_t{9}}));
    }
    EXPECT_EQ(openStatements(d.db), 0) << "the cache finalizes what it kept";
    int rows = 0;
    RowFunction count([&](sqlite3_stmt* s) { return rows = sqlite3_column_int(s, 0), true; });
    ASSERT_TRUE(DBUtility::query(d.db, nullptr, "SELECT COUNT(*) FROM T;", count));
    // Five rows from the loop plus the 9; the insert into Missing added nothing.
    EXPECT_EQ(rows, 6);
}

TEST(DBUtility, AReadTransactionOpensOnlyOutsideOneAndEndsWithIt) {
    TempDir dir;
    Db d(dir.file("r.db"));
    ASSERT_TRUE(DBUtility::exec(d.db, "CREATE TABLE T (X INTEGER);"));
    {
        ReadTransaction read(d.db);
        // Autocommit 0 means a transaction is open.
        EXPECT_EQ(sqlite3_get_autocommit(d.db), 0);
    }
    EXPECT_EQ(sqlite3_get_autocommit(d.db), 1);
    // begin opens a transaction first; a ReadTransaction made inside it neither begins nor ends
    // one.
    ASSERT_TRUE(DBUtility::begin(d.db));
    { ReadTransaction read(d.db); }
    EXPECT_EQ(sqlite3_get_autocommit(d.db), 0) << "the outer transaction is not ended by the read";
    ASSERT_TRUE(DBUtility::rollback(d.db));
    // A ReadTransaction must construct and destruct without a connection.
    ReadTransaction none(nullptr);
}

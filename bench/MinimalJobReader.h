#pragma once
// The reference of a job open: a minimal libsqlite3 reader that opens the job file and runs the open's
// queries (the version, then locations, targets and wires, each in name order) in one read transaction,
// reads every column of every row, the names as the file holds them (UTF-16), and keeps nothing. It opens
// the file with SQLite's defaults (its lock in every call), or with the flags the job open's reads use
// (`kSameFlagsAsOurs`: without that lock), so that a figure can set the open flags apart from the rest.

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace benchjob {

inline constexpr int kDefaultFlags = SQLITE_OPEN_READWRITE;
// As DBUtility::openForOneThreadAtATime opens the job open's reads.
inline constexpr int kSameFlagsAsOurs = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;

// A sum over what was read, so the reads are not optimised away; -1 when the file did not open.
inline std::int64_t openMinimal(const std::string& file, int flags = kDefaultFlags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    std::int64_t sum = 0;
    for (const char* sql :
         {"SELECT VERSION FROM T_VERSION;", "SELECT ROWID, P_LOCATION, NAME FROM T_LOCATIONS ORDER BY NAME;",
          "SELECT ROWID, P_LOCATION, NAME, TYPE, AVAIL_WIRES FROM T_TARGETS ORDER BY NAME;",
          "SELECT ROWID, P_TARGET, NAME FROM T_WIRES ORDER BY NAME;"}) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        const int columns = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (c == 2) {
                    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(s, c));
                    sum += sqlite3_column_bytes16(s, c) + (text ? text[0] : 0);
                } else {
                    sum += sqlite3_column_int64(s, c);
                }
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return sum;
}

} // namespace benchjob

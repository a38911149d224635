#pragma once
// The reference of bench_jobdb_results's saves: a minimal libsqlite3 writer that puts into a job file what
// the layer's save of a sequence wrote, then writes it again as the layer's second save does. It runs in
// the benchmark's process beside the layer's saves, iteration by iteration, so that both sides save warm
// (a process that has saved before), as the operator's saves after the first are.
//
// Made from SAVED, a job file the layer saved the sequence into, and BEFORE, the same job before that
// save: the tables SAVED holds beyond BEFORE's, with their rows, are read once, before any clock starts.
// Then, on a connection to a copy of BEFORE that the caller opened:
//   newSave  the same CREATE statements and every row (ROWID included) in one transaction;
//   resave   in one transaction, each stage row's DATE updated, each of its data rows deleted by the
//            stage's key and inserted again.

#include <sqlite3.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace benchjob {

class MinimalSequenceSave {
public:
    MinimalSequenceSave(const std::string& saved, const std::string& before) {
        std::set<std::string> old;
        sqlite3* db = nullptr;
        sqlite3_stmt* s = nullptr;
        sqlite3_open(before.c_str(), &db);
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master;", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            old.insert(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_close(db);

        sqlite3_open(saved.c_str(), &db);
        sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master WHERE sql NOT NULL ORDER BY rowid;",
                           -1, &s, nullptr);
        std::vector<std::vector<std::string>> entries;
        while (sqlite3_step(s) == SQLITE_ROW)
            entries.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                               reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                               reinterpret_cast<const char*>(sqlite3_column_text(s, 2))});
        sqlite3_finalize(s);
        for (const auto& e : entries) {
            if (old.count(e[1])) continue;
            std::string create = e[2];
            create.insert(create.find(' ', std::string("CREATE ").size()) + 1, "IF NOT EXISTS ");
            schema_.push_back(create);
            if (e[0] != "table") continue;
            Table t;
            t.name = e[1];
            sqlite3_prepare_v2(db, ("SELECT ROWID, * FROM " + t.name + ";").c_str(), -1, &s, nullptr);
            const int columns = sqlite3_column_count(s);
            t.columns.push_back("ROWID");
            for (int c = 1; c < columns; ++c) {
                t.columns.emplace_back(sqlite3_column_name(s, c));
                if (t.columns.back() == "RIID") t.keyColumn = c;
                if (t.columns.back() == "DATE") t.dateColumn = c;
            }
            while (sqlite3_step(s) == SQLITE_ROW) {
                std::vector<sqlite3_value*> row;
                for (int c = 0; c < columns; ++c)
                    row.push_back(sqlite3_value_dup(sqlite3_column_value(s, c)));
                t.rows.push_back(std::move(row));
            }
            sqlite3_finalize(s);
            tables_.push_back(std::move(t));
        }
        sqlite3_close(db);
    }
    ~MinimalSequenceSave() {
        for (Table& t : tables_)
            for (auto& row : t.rows)
                for (sqlite3_value* v : row)
                    sqlite3_value_free(v);
    }
    MinimalSequenceSave(const MinimalSequenceSave&) = delete;
    MinimalSequenceSave& operator=(const MinimalSequenceSave&) = delete;

    bool loaded() const { return !tables_.empty(); }

    void newSave(sqlite3* db) const {
        exec(db, "BEGIN;");
        for (const std::string& create : schema_)
            exec(db, create);
        for (const Table& t : tables_) {
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db,
                               ("INSERT INTO " + t.name + " (" + joined(t.columns, 0, nullptr) + ") VALUES (" +
                                joined(t.columns, 0, "?") + ");")
                                   .c_str(),
                               -1, &insert, nullptr);
            for (const auto& row : t.rows) {
                for (std::size_t c = 0; c < row.size(); ++c)
                    sqlite3_bind_value(insert, static_cast<int>(c + 1), row[c]);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        exec(db, "COMMIT;");
    }

    // Stage rows keep their ROWID and take a new date; data rows are replaced.
    void resave(sqlite3* db) const {
        exec(db, "BEGIN;");
        for (const Table& t : tables_) {
            if (t.keyColumn < 0 && t.dateColumn >= 0) {
                sqlite3_stmt* update = nullptr;
                sqlite3_prepare_v2(db, ("UPDATE " + t.name + " SET DATE=? WHERE ROWID=?;").c_str(), -1, &update,
                                   nullptr);
                for (const auto& row : t.rows) {
                    sqlite3_bind_value(update, 1, row[static_cast<std::size_t>(t.dateColumn)]);
                    sqlite3_bind_value(update, 2, row[0]);
                    sqlite3_step(update);
                    sqlite3_reset(update);
                }
                sqlite3_finalize(update);
                continue;
            }
            if (t.keyColumn < 0) continue;
            sqlite3_stmt* remove = nullptr;
            sqlite3_prepare_v2(db, ("DELETE FROM " + t.name + " WHERE RIID=?;").c_str(), -1, &remove, nullptr);
            std::set<sqlite3_int64> keys;
            for (const auto& row : t.rows)
                keys.insert(sqlite3_value_int64(row[static_cast<std::size_t>(t.keyColumn)]));
            for (sqlite3_int64 key : keys) {
                sqlite3_bind_int64(remove, 1, key);
                sqlite3_step(remove);
                sqlite3_reset(remove);
            }
            sqlite3_finalize(remove);
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db,
                               ("INSERT INTO " + t.name + " (" + joined(t.columns, 1, nullptr) + ") VALUES (" +
                                joined(t.columns, 1, "?") + ");")
                                   .c_str(),
                               -1, &insert, nullptr);
            for (const auto& row : t.rows) {
                for (std::size_t c = 1; c < row.size(); ++c)
                    sqlite3_bind_value(insert, static_cast<int>(c), row[c]);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        exec(db, "COMMIT;");
    }

private:
    struct Table {
        std::string name;
        std::vector<std::string> columns; // ROWID first
        std::vector<std::vector<sqlite3_value*>> rows;
        int keyColumn = -1;  // RIID: a data table, its rows hang off a stage row
        int dateColumn = -1; // DATE: a stage table
    };

    static std::string joined(const std::vector<std::string>& columns, std::size_t from, const char* each) {
        std::string s;
        for (std::size_t c = from; c < columns.size(); ++c) {
            if (c > from) s += ", ";
            s += each ? each : columns[c];
        }
        return s;
    }
    static void exec(sqlite3* db, const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

    std::vector<std::string> schema_;
    std::vector<Table> tables_;
};

} // namespace benchjob

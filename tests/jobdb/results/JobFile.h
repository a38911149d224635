#pragma once
// A job file of its own for one test, in a fresh folder that goes afterwards; and the sqlite3
// command-line tool to look into it as an operator's file would be looked into.

#include "jobdb/DBUtility.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace jobdb::test {

class JobFile {
public:
    JobFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorne-results-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        path_ = (dir_ / "job.VRN").string();
        db_ = DBUtility::open(path_);
    }
    ~JobFile() {
        if (db_) DBUtility::close(db_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    JobFile(const JobFile&) = delete;
    JobFile& operator=(const JobFile&) = delete;

    sqlite3* db() const { return db_; }
    const std::string& path() const { return path_; }

    // The first column of the first row the tool prints for the query ("" when none).
    std::string cli(const std::string& sql) const {
        const std::string command = "sqlite3 '" + path_ + "' \"" + sql + "\" 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        std::string out;
        std::array<char, 256> buffer{};
        while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()))
            out += buffer.data();
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }
    int count(const std::string& table, const std::string& where = "") const {
        const std::string out =
            cli("SELECT COUNT(*) FROM " + table + (where.empty() ? "" : " WHERE " + where) + ";");
        return std::atoi(out.c_str());
    }
    // Through our own connection, for rows a test fabricates.
    bool exec(const std::string& sql) const {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    std::filesystem::path dir_;
    std::string path_;
    sqlite3* db_ = nullptr;
};

} // namespace jobdb::test

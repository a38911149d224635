#pragma once
// What the sqlite3 tool prints for a query on a job file: the file checked as another program reads it.

#include <cstdio>
#include <filesystem>
#include <string>

namespace screentest {

inline std::string sqliteTool(const std::filesystem::path& file, const std::string& sql) {
    const std::string command = "sqlite3 -readonly '" + file.string() + "' \"" + sql + "\" 2>&1";
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p))
            out += buffer;
        ::pclose(p);
    }
    return out;
}

} // namespace screentest

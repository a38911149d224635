#pragma once
// T_REGISTRY of "\kzo\settings.db": a mirror of selected registry values, one row per (HKEY,
// SUBKEY, VALUENAME). HKEY is the root's handle value as a signed 32-bit number; REG_SZ values are
// BLOBs of the text's UTF-16LE code units (NULL for an empty text), REG_BINARY values BLOBs of the
// bytes, REG_DWORD values integers.

#include "jobdb/CancelSource.h"
#include "jobdb/RowHandler.h"
#include "jobdb/SqlValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace jobdb {

class RegistryTable : public RowHandler {
public:
    // applyAll's row handler: writes the row into the device registry by its TYPE (4, 1 or 3);
    // rows of any other TYPE are skipped.
    virtual bool applyRow(CancelSource* cancel, sqlite3_stmt* statement);
    ~RegistryTable() override = default;
    virtual bool applyAll(sqlite3* db, CancelSource* cancel, RowHandler* rowHandler = nullptr);
    // Nothing written (0) for null data or length 0.
    virtual bool setBinary(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                           std::string_view valueName, const void* data, std::size_t length);
    virtual bool setString(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                           std::string_view valueName, std::string_view text);
    virtual bool setDword(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                          std::string_view valueName, std::uint32_t value);
    // The stored length goes to inOutLength in every case; the bytes are copied only when they fit
    // the capacity inOutLength held on entry (else 0: the caller learns the size needed).
    virtual bool getBinary(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                           std::string_view valueName, void* buffer, std::size_t& inOutLength,
                           bool applyToRegistry);
    // A NULL value (an empty text was stored) gives 0.
    virtual bool getString(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                           std::string_view valueName, std::string& text, bool applyToRegistry);
    virtual bool getDword(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                          std::string_view valueName, std::uint32_t& value, bool applyToRegistry);
    virtual bool createTable(sqlite3* db, CancelSource* cancel);
    virtual bool count(sqlite3* db, CancelSource* cancel, std::int64_t& rows);

    bool handleRow(CancelSource* cancel, sqlite3_stmt* statement) override {
        return applyRow(cancel, statement);
    }

private:
    bool set(sqlite3* db, std::uint32_t hkey, std::string_view subkey, std::string_view valueName,
             std::int32_t type, const SqlValue& value);
    // The row's VALUE when its TYPE is the expected one; false for no row, another type, or a stop.
    bool readRow(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                 std::string_view valueName, std::int32_t type, bool& isNull, std::string& bytes,
                 std::int64_t& number);
};

} // namespace jobdb

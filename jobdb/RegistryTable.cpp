/*
 * Stores registry values in one SQLite table keyed by root, subkey and value name, and reads them
 * back, optionally writing them into the live registry as well. Every setter and getter and
 * applyAll first creates the table if it is missing, so each works on a new file. All writes go
 * through one INSERT OR REPLACE, so writing the same key again replaces its row. Reads go through
 * readRow, which accepts a row only when its TYPE is the one asked for; applyAll streams every row
 * to applyRow, or to a given handler, to restore the registry in bulk.
 */
#include "jobdb/RegistryTable.h"
#include "jobdb/SettingsKeys.h"

#include "core/util/RegistryHelpers.h"
#include "jobdb/DBUtility.h"
#include "jobdb/TableNames.h"
#include "jobdb/TableSupport.h"
#include "platform/base/Utf16.h"

#include <sqlite3.h>

#include <cstring>
#include <vector>

namespace jobdb {

using TableSupport::withTable;
static constexpr const char* kRegistryTable = TableNames::kRegistry;

namespace {
// HKEY_LOCAL_MACHINE (0x80000002) is stored as -2147483646.
std::int32_t signedKey(std::uint32_t hkey) {
    // The cast is the only conversion; applyRow reads HKEY with sqlite3_column_int and casts it
    // back to uint32, which gives the same root again.
    return static_cast<std::int32_t>(hkey);
}
} // namespace

bool RegistryTable::createTable(sqlite3* db, CancelSource*) {
    // The UNIQUE constraint on the three key columns is what lets set's INSERT OR REPLACE
    // overwrite an existing value instead of adding a second row.
    return DBUtility::exec(
        db, withTable("CREATE TABLE IF NOT EXISTS %s (HKEY INTEGER NOT NULL, SUBKEY TEXT NOT NULL, "
                      "VALUENAME TEXT NOT NULL, TYPE INTEGER NOT NULL, VALUE BLOB, UNIQUE (HKEY, "
                      "SUBKEY, VALUENAME));",
                      kRegistryTable));
}

bool RegistryTable::set(sqlite3* db, std::uint32_t hkey, std::string_view subkey, std::string_view valueName,
                        std::int32_t type, const SqlValue& value) {
    const SqlValue params[] = {signedKey(hkey), sqlText(subkey), sqlText(valueName), type, value};
    return DBUtility::exec(
        db,
        withTable("INSERT OR REPLACE INTO %s (HKEY, SUBKEY, VALUENAME, TYPE, VALUE) VALUES (?, ?, "
                  "?, ?, ?);",
                  kRegistryTable),
        params);
}

bool RegistryTable::setBinary(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                              std::string_view valueName, const void* data, std::size_t length) {
    if (!createTable(db, cancel)) return false;
    // The table is created before the empty-input check, so a null or empty buffer still leaves
    // the table in place but writes no row.
    if (!data || length == 0) return false;
    return set(db, hkey, subkey, valueName, kRegBinary, SqlBlob{data, length});
}

bool RegistryTable::setString(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                              std::string_view valueName, std::string_view text) {
    if (!createTable(db, cancel)) return false;
    // The UTF-16LE bytes without terminator, whatever the file's own text encoding.
    const std::vector<std::uint8_t> bytes = plat::Utf16::toBytes(text, false);
    // An empty text gives no bytes and is stored as NULL, which getString later treats as a failed
    // read.
    const SqlValue value =
        bytes.empty() ? SqlValue(SqlNull{}) : SqlValue(SqlBlob{bytes.data(), bytes.size()});
    return set(db, hkey, subkey, valueName, kRegSz, value);
}

bool RegistryTable::setDword(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                             std::string_view valueName, std::uint32_t value) {
    if (!createTable(db, cancel)) return false;
    // The DWORD goes through a signed 32-bit cast, so values above 0x7FFFFFFF are negative in the
    // file; getDword and applyRow read the column as int64 and cast it to uint32, recovering them.
    return set(db, hkey, subkey, valueName, kRegDword, static_cast<std::int32_t>(value));
}

bool RegistryTable::readRow(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                            std::string_view valueName, std::int32_t type, bool& isNull, std::string& bytes,
                            std::int64_t& number) {
    if (!createTable(db, cancel)) return false;
    bool found = false;
    // The UNIQUE key allows at most one matching row. found is set only when that row has the
    // expected TYPE, and the query's own return value is not checked, so found alone decides the
    // result.
    RowFunction first([&](sqlite3_stmt* statement) {
        if (stopRequested(cancel)) return false;
        // A row whose TYPE is not an integer equal to the requested type counts as not found; e.g.
        // getDword on a value stored as REG_SZ fails.
        if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER || sqlite3_column_int(statement, 0) != type)
            return false;
        // All views of VALUE are taken and each caller uses the one that fits its type: blob bytes
        // for strings and binaries, the 64-bit integer for DWORDs.
        isNull = sqlite3_column_type(statement, 1) == SQLITE_NULL;
        bytes = DBUtility::columnBlob(statement, 1);
        number = sqlite3_column_int64(statement, 1);
        found = true;
        return false; // the first row is the answer
    });
    const SqlValue params[] = {signedKey(hkey), sqlText(subkey), sqlText(valueName)};
    DBUtility::query(
        db, cancel,
        withTable("SELECT TYPE, VALUE FROM %s WHERE HKEY=? AND SUBKEY=? AND VALUENAME=?;", kRegistryTable), first,
        params);
    return found;
}

bool RegistryTable::getBinary(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                              std::string_view valueName, void* buffer, std::size_t& inOutLength,
                              bool applyToRegistry) {
    bool isNull = false;
    std::string bytes;
    std::int64_t number = 0;
    if (!readRow(db, cancel, hkey, subkey, valueName, kRegBinary, isNull, bytes, number)) return false;
    // Example: a 10-byte value with inOutLength 8 on entry sets it to 10 and returns false without
    // copying; a second call with capacity 10 copies the bytes.
    const std::size_t capacity = inOutLength;
    inOutLength = bytes.size();
    if (bytes.size() > capacity) return false;
    // A null buffer with enough capacity only reports the length and succeeds.
    if (buffer && !bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    // With applyToRegistry the stored bytes are also written to the registry, and a failed write
    // fails the call even though the buffer was already filled.
    if (applyToRegistry &&
        !core::regWriteBinary(hkey, std::string(subkey), std::string(valueName), bytes.data(), bytes.size()))
        return false;
    return true;
}

bool RegistryTable::getString(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                              std::string_view valueName, std::string& text, bool applyToRegistry) {
    bool isNull = false;
    std::string bytes;
    std::int64_t number = 0;
    // A NULL value fails, so an empty stored text reads as missing rather than as an empty string.
    if (!readRow(db, cancel, hkey, subkey, valueName, kRegSz, isNull, bytes, number) || isNull) return false;
    text = plat::Utf16::fromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (applyToRegistry && !core::regWriteString(hkey, std::string(subkey), std::string(valueName), text))
        return false;
    return true;
}

bool RegistryTable::getDword(sqlite3* db, CancelSource* cancel, std::uint32_t hkey, std::string_view subkey,
                             std::string_view valueName, std::uint32_t& value, bool applyToRegistry) {
    bool isNull = false;
    std::string bytes;
    std::int64_t number = 0;
    if (!readRow(db, cancel, hkey, subkey, valueName, kRegDword, isNull, bytes, number)) return false;
    // The column is read as int64 and truncated to 32 bits; a NULL VALUE yields 0 here.
    value = static_cast<std::uint32_t>(number);
    if (applyToRegistry && !core::regWriteDword(hkey, std::string(subkey), std::string(valueName), value))
        return false;
    return true;
}

bool RegistryTable::applyRow(CancelSource*, sqlite3_stmt* statement) {
    const auto hkey = static_cast<std::uint32_t>(sqlite3_column_int(statement, 0));
    const std::string subkey = DBUtility::columnText(statement, 1);
    const std::string name = DBUtility::columnText(statement, 2);
    const int type = sqlite3_column_int(statement, 3);
    // TYPE picks the writer: DWORDs from the integer, strings and binaries from the blob bytes.
    switch (type) {
    case kRegDword:
        return core::regWriteDword(hkey, subkey, name,
                                   static_cast<std::uint32_t>(sqlite3_column_int64(statement, 4)));
    case kRegSz: {
        const std::string bytes = DBUtility::columnBlob(statement, 4);
        return core::regWriteString(
            hkey, subkey, name,
            plat::Utf16::fromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    case kRegBinary: {
        const std::string bytes = DBUtility::columnBlob(statement, 4);
        return core::regWriteBinary(hkey, subkey, name, bytes.data(), bytes.size());
    }
    // Rows of any other type are left alone and report success.
    default:
        return true;
    }
}

bool RegistryTable::applyAll(sqlite3* db, CancelSource* cancel, RowHandler* rowHandler) {
    if (!createTable(db, cancel)) return false;
    // A given rowHandler receives every row instead of applyRow, so the registry is written only
    // when no handler is passed.
    return DBUtility::query(db, cancel,
                            withTable("SELECT HKEY, SUBKEY, VALUENAME, TYPE, VALUE FROM %s;", kRegistryTable),
                            rowHandler ? *rowHandler : *this);
}

// Unlike the other calls, count does not create the table, so on a file without it the query fails
// and count returns false.
bool RegistryTable::count(sqlite3* db, CancelSource* cancel, std::int64_t& rows) {
    bool ok = false;
    RowFunction read([&](sqlite3_stmt* statement) {
        rows = sqlite3_column_int64(statement, 0);
        // ok is true only when a row came back with a count below 2^31; a larger count fails even
        // though rows still holds it.
        ok = rows < (std::int64_t{1} << 31);
        return true;
    });
    if (!DBUtility::query(db, cancel, withTable("SELECT COUNT(*) FROM %s;", kRegistryTable), read)) return false;
    return ok;
}

} // namespace jobdb

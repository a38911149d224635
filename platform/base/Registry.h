#pragma once
// The device registry: keys below predefined roots, each holding typed values (REG_SZ, REG_DWORD,
// REG_BINARY), kept in a small SQLite file below the device root. Key and value names compare
// case-insensitively and keep the case they were created with. Every write is one transaction, so a
// crash or a kill leaves each value either as it was or as written. A new store is seeded with what
// the device ships (its time zones and system keys). Results are the device's error numbers.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace plat {

using RegRoot = std::uint32_t;
inline constexpr RegRoot HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr RegRoot HKEY_CURRENT_USER = 0x80000001u;
inline constexpr RegRoot HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr RegRoot HKEY_USERS = 0x80000003u;

inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

inline constexpr std::int32_t ERROR_SUCCESS = 0;
inline constexpr std::int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::int32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::int32_t ERROR_BADDB = 1009;
inline constexpr std::int32_t ERROR_CANTOPEN = 1011;
inline constexpr std::int32_t ERROR_CANTREAD = 1012;
inline constexpr std::int32_t ERROR_CANTWRITE = 1013;

struct RegValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

class Registry {
public:
    static constexpr std::size_t kMaxKeyName = 255;
    static constexpr std::size_t kMaxValueName = 16383;

    Registry() = default;
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Where the program keeps its registry: <device root>/windows/registry.db.
    static std::filesystem::path defaultPath(const std::filesystem::path& deviceRoot);
    // The process-wide registry that the system's helpers use; null until one is set.
    static void setCurrent(std::shared_ptr<Registry> registry);
    static std::shared_ptr<Registry> current();

    // Opens the store, creating and seeding it when new. A failure is not logged: the caller tells it,
    // with openError() saying why ("cannot open ...: unable to open database file").
    std::int32_t open(const std::filesystem::path& hostPath);
    std::string openError() const;
    void close();
    bool isOpen() const;
    // The store's own consistency check.
    bool integrityOk() const;

    // Creates the key and every missing key above it.
    std::int32_t createKey(RegRoot root, std::string_view subkey);
    // ERROR_SUCCESS when the key exists.
    std::int32_t openKey(RegRoot root, std::string_view subkey) const;
    std::int32_t queryValue(RegRoot root, std::string_view subkey, std::string_view name,
                            RegValue& value) const;
    // Writes a value of an existing key (an empty subkey is the root itself).
    std::int32_t setValue(RegRoot root, std::string_view subkey, std::string_view name, std::uint32_t type,
                          const void* data, std::size_t size);
    std::int32_t deleteValue(RegRoot root, std::string_view subkey, std::string_view name);
    // Removes the key with everything below it; a root cannot be removed.
    std::int32_t deleteKey(RegRoot root, std::string_view subkey);
    // Names of the direct subkeys in alphabetical order (case-insensitive), and of the values in the
    // order they were created.
    std::int32_t enumSubkeys(RegRoot root, std::string_view subkey, std::vector<std::string>& names) const;
    std::int32_t enumValues(RegRoot root, std::string_view subkey, std::vector<std::string>& names) const;

private:
    class Transaction;
    std::int32_t findKey(RegRoot root, std::string_view subkey, bool create, std::int64_t& id) const;
    // Under the lock and in one transaction: finds (or makes) the key and runs the change on its row id;
    // commits only when the change succeeded, else returns its code with nothing written.
    std::int32_t changeKey(RegRoot root, std::string_view subkey, bool create,
                           const std::function<std::int32_t(std::int64_t key)>& change);
    // The names a query gives for the key's row id (its one parameter), in the query's order.
    std::int32_t listNames(RegRoot root, std::string_view subkey, const char* sql,
                           std::vector<std::string>& names) const;
    std::int32_t writeValue(std::int64_t key, std::string_view name, std::uint32_t type, const void* data,
                            std::size_t size);
    std::int32_t prepareStore();
    bool isSeeded() const;
    std::int32_t seed();
    // Logs a failure, except while the store is being opened: then it becomes the open's error.
    bool exec(const char* sql) const;

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    bool opening_ = false;
    mutable std::string openError_;
};

} // namespace plat

#pragma once
// One value bound to a statement parameter. Values never become part of the SQL text: whatever a
// name holds, it cannot change what a statement does.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

namespace jobdb {

struct SqlNull {};

struct SqlBlob {
    const void* data = nullptr;
    std::size_t size = 0;
};

// UTF-8 text, bound as UTF-16.
struct SqlText {
    std::string_view text;
};

using SqlValue = std::variant<SqlNull, std::int32_t, std::int64_t, SqlText, SqlBlob>;

inline SqlValue sqlText(std::string_view text) {
    return SqlText{text};
}

} // namespace jobdb

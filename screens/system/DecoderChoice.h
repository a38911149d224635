#pragma once
// The phone system a decoder install is for, as plain copies: the install runs on the UI thread and on
// the loader's worker, and the table's entry it came from can be freed by a rebuild meanwhile.

#include <optional>
#include <string>

class PhoneSystemEntry;
class PhoneSystemTable;

struct DecoderChoice {
    std::string decoderFile; // such as "f1024026.ngx"
    std::string name;        // the system's long name, shown by the installer

    // The entry an install request points at, when the table still holds it; none otherwise (a null
    // pointer, or an entry freed by a rebuild since the request was posted).
    static std::optional<DecoderChoice> fromEntry(const PhoneSystemTable& table,
                                                  const PhoneSystemEntry* entry);
};

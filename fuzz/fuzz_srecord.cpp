// Feeds arbitrary text to the update-file reader and the S-record parser: every line is parsed as the
// check and the flashing pass do, and an accepted record must describe itself consistently.

#include "core/startup/FirmwareUpdate.h"
#include "core/startup/SRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.size() > SRecord::kMaxLine) line = line.substr(0, SRecord::kMaxLine);
        const SRecord r = SRecord::parse(line, first);
        first = false;
        (void)r.message(SRecord::Wording::Check);
        (void)r.message(SRecord::Wording::Flash);
        if (r.ok()) {
            const unsigned addressBytes = r.type == '2' ? 3 : 2;
            const std::size_t expected = r.type == '0' ? r.count - 1 : r.count - addressBytes - 1;
            if (r.data.size() != expected || r.count < SRecord::kMinCount || r.count > SRecord::kMaxCount ||
                r.address > 0xFFFFFF)
                std::abort();
            if (r.type != '0' && r.writeBuffer().size() != r.data.size() + 3) std::abort();
        }
        start = end + 1;
    }
    return 0;
}

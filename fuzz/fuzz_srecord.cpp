// Feeds arbitrary text to the update-file reader and the S-record parser: every line is parsed as the
// check and the flashing pass do, and an accepted record must describe itself consistently. Each line
// that looks like a record is parsed a second time with its count and checksum made right, so the
// fuzzer reaches the checks behind them instead of stopping at a sum that random text rarely meets.

#include "core/startup/FirmwareUpdate.h"
#include "core/startup/SRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "S<type><count><address><data><checksum>" with the count and checksum set to match the bytes; empty
// when the line is not of that shape.
std::string withRightSum(std::string_view line) {
    if (line.size() < 10 || line[0] != 'S' || line.size() % 2 != 0) return {};
    std::string out(line);
    unsigned sum = 0;
    const std::size_t bytes = (line.size() - 2) / 2;
    for (std::size_t i = 1; i + 1 < bytes; ++i) {
        const int hi = hexValue(line[2 + 2 * i]), lo = hexValue(line[3 + 2 * i]);
        if (hi < 0 || lo < 0) return {};
        sum += static_cast<unsigned>(hi * 16 + lo);
    }
    static const char kHex[] = "0123456789ABCDEF";
    const auto count = static_cast<unsigned>(bytes - 1);
    out[2] = kHex[(count >> 4) & 15];
    out[3] = kHex[count & 15];
    const unsigned check = ~(sum + count) & 0xFF;
    out[out.size() - 2] = kHex[check >> 4];
    out[out.size() - 1] = kHex[check & 15];
    return out;
}

void check(std::string_view line, bool first) {
    const SRecord r = SRecord::parse(line, first);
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.size() > SRecord::kMaxLine) line = line.substr(0, SRecord::kMaxLine);
        check(line, first);
        if (const std::string fixed = withRightSum(line); !fixed.empty()) check(fixed, first);
        first = false;
        start = end + 1;
    }
    return 0;
}

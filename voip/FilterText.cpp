/*
 * Reads the filter edit box into per-field texts and numbers and returns a fresh FilterText; in
 * Ports mode an oversized number throws away everything read and sets only overflow.
 */
#include "voip/FilterText.h"

namespace voip {

FilterText FilterText::ports(const std::string& text) {
    FilterText f;
    int field = 0;
    for (char c : text) {
        if (field >= kFields) break;
        if (c >= '0' && c <= '9') {
            f.texts[field] += c;
            f.numbers[field] = f.numbers[field] * 10 + static_cast<std::uint32_t>(c - '0');
            if (f.numbers[field] > kLargestPort) {
                FilterText cleared;
                cleared.overflow = true;
                return cleared;
            }
        } else {
            // A dot keeps the finished field; any other separator empties it, so "80,443" leaves
            // field 0 empty and field 1 as "443".
            if (c != '.') {
                f.texts[field].clear();
                f.numbers[field] = 0;
            }
            ++field;
        }
    }
    return f;
}

FilterText FilterText::ips(const std::string& text) {
    FilterText f;
    for (char c : text)
        if (!(c == '.' || (c >= '0' && c <= '9'))) return f;
    f.texts[0] = text;
    return f;
}

} // namespace voip

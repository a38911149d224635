#include "voip/VoipListRow.h"

#include "voip/ProtocolNames.h"

#include <cstring>

namespace voip {

namespace {

void copyName(char* to, std::uint32_t index) {
    std::strncpy(to, protocolName(index), 47);
    to[47] = 0;
}

} // namespace

VoipListRow VoipListRow::of(const VoipListEntry& entry) {
    VoipListRow row;
    static_cast<VoipListEntry&>(row) = entry;
    row.makeTexts();
    return row;
}

void VoipListRow::makeTexts() {
    // "%7u": right-aligned in seven places (wider numbers take what they need).
    char digits[12];
    formatNumber(lineNumber, digits);
    const std::size_t n = std::strlen(digits);
    const std::size_t pad = n < 7 ? 7 - n : 0;
    std::memset(texts[No], ' ', pad);
    std::memcpy(texts[No] + pad, digits, n + 1);
    makeFrameTexts(source, {texts[SrcMac], texts[DstMac], texts[SrcIp], texts[DstIp], texts[SrcPort], texts[DstPort]});
    copyName(texts[Type], typeIndex);
    copyName(texts[Service], serviceIndex);
    // "%d" of the wire length as the signed number it reads.
    const auto length = static_cast<std::int32_t>(wireLength);
    if (length < 0) {
        texts[Len][0] = '-';
        formatNumber(static_cast<std::uint32_t>(-static_cast<std::int64_t>(length)), texts[Len] + 1);
    } else {
        formatNumber(wireLength, texts[Len]);
    }
}

} // namespace voip

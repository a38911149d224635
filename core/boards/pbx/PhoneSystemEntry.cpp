/*
 * Builds telephone-system entries either from a candidate, with fixed starting audio settings, or
 * from every value given. The atomic running settings and the constant defaults start equal, so a
 * reset can restore them.
 */
#include "core/boards/pbx/PhoneSystemEntry.h"

#include "core/codecs/PhoneSystemCandidates.h"

PhoneSystemEntry::PhoneSystemEntry(const PhoneSystemCandidate& c)
    : PhoneSystemEntry(c.decoderFile, c.longName, c.shortName, c.manufacturer, c.model, 0, 1, 1, 2) {}

// Both channels share one 16-bit atomic with A in the high byte, so channels 1 and 2 pack to
// 0x0102.
PhoneSystemEntry::PhoneSystemEntry(std::string decoderFile, std::string longName, std::string shortName,
                                   std::uint8_t manufacturer, std::uint8_t model, std::uint8_t variant,
                                   std::uint32_t codecFlag, std::uint8_t channelA, std::uint8_t channelB)
    : decoderFile_(std::move(decoderFile)), longName_(std::move(longName)), shortName_(std::move(shortName)),
      manufacturer_(manufacturer), model_(model), variant_(variant), codecFlag_(codecFlag),
      channels_(static_cast<std::uint16_t>(channelA << 8 | channelB)), defaultChannelA_(channelA), defaultChannelB_(channelB),
      defaultCodecFlag_(codecFlag) {}

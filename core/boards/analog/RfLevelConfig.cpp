/*
 * Sends the RF level set-up to the analog board and takes the board's echoes of it. write turns
 * the pair into relay numbers and packs nine bytes. parse turns an echo back into a Setup. setup_
 * holds the request and the last report, and WirePairSelection is told which pair was asked so
 * that an echo's pair can be believed.
 */
#include "core/boards/analog/RfLevelConfig.h"

#include "core/boards/analog/WirePairSelection.h"
#include "core/codecs/BigEndian.h"

bool RfLevelConfig::Setup::answers(const Setup& request) const {
    // Flags are compared only in the kCompared bits; giving a copy the request's flags lets the
    // defaulted == compare every other field.
    if (((flags ^ request.flags) & kCompared) != 0) return false;
    Setup s = *this;
    s.flags = request.flags;
    return s == request;
}

RfLevelConfig::RfLevelConfig(FramedComm& link, WirePairSelection& pairs, int board)
    : BoardFeature(link, board), pairs_(pairs), setup_(*this, kSetCommand, kQueryCommand, kTimeoutMs) {}

RfLevelConfig::~RfLevelConfig() = default;

int RfLevelConfig::write(std::uint8_t flags, std::uint8_t primary, std::uint8_t secondary, std::uint16_t p1,
                         std::uint16_t p2, std::uint16_t p3, std::uint32_t tries, plat::Event* cancel) {
    std::uint8_t relayA = primary, relayB = secondary;
    // toRelay rewrites both bytes in place; on false nothing is sent and 0 is returned.
    if (!WirePairSelection::toRelay(relayA, relayB)) return 0;
    std::vector<std::uint8_t> data{flags, relayA, relayB};
    bigEndian::putU16(data, p1);
    bigEndian::putU16(data, p2);
    bigEndian::putU16(data, p3);
    // wanted keeps the pair as given, the same form parse restores with fromRelay, so a request
    // and its echo compare alike.
    const Setup wanted{flags, primary, secondary, p1, p2, p3};
    if (!(flags & kKeepPair)) pairs_.noteAsked(primary, secondary);
    return setup_.set(std::move(data), wanted, tries, cancel);
}

int RfLevelConfig::query(std::uint32_t tries, plat::Event* cancel) {
    return setup_.query(tries, cancel);
}

int RfLevelConfig::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    // Nine bytes: flags, two relay numbers, then p1 to p3 as big-endian 16-bit values at offsets
    // 3, 5 and 7.
    if ((code != kSetCommand && code != kQueryCommand) || length < 9 || !data) return 0;
    std::uint8_t primary = data[1], secondary = data[2];
    if (!WirePairSelection::fromRelay(primary, secondary)) return 0;
    // An echo whose pair is not believed (garbled, or an unasked pair not yet confirmed) is not taken.
    if (!(data[0] & kKeepPair) && !pairs_.reportPair(primary, secondary)) return 0;
    const Setup reported{data[0],
                         primary,
                         secondary,
                         bigEndian::u16(data + 3),
                         bigEndian::u16(data + 5),
                         bigEndian::u16(data + 7)};
    return setup_.report(reported);
}

RfLevelConfig::Setup RfLevelConfig::get() const {
    return setup_.get();
}

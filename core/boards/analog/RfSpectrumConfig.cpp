/*
 * Sends the RF sweep set-up to the analog board and takes its echoes. write packs twenty bytes
 * with the pair as relay numbers. parse unpacks an echo into a Setup once its pair is believed.
 * setup_ keeps the request, the last report and whether the newest request has been echoed. Every
 * write notes its pair as asked, whatever the flags.
 */
#include "core/boards/analog/RfSpectrumConfig.h"

#include "core/boards/analog/WirePairSelection.h"
#include "core/codecs/BigEndian.h"

bool RfSpectrumConfig::Setup::answers(const Setup& request) const {
    // Divisor and points are left out, so an echo that differs only in them still answers the
    // request.
    return ((flags ^ request.flags) & kCompared) == 0 && primary == request.primary &&
           secondary == request.secondary && step == request.step && spare == request.spare &&
           start == request.start && low == request.low && high == request.high;
}

RfSpectrumConfig::RfSpectrumConfig(FramedComm& link, WirePairSelection& pairs, int board)
    : BoardFeature(link, board), pairs_(pairs), setup_(*this, kSetCommand, kQueryCommand, kTimeoutMs) {}

int RfSpectrumConfig::write(std::uint8_t flags, std::uint8_t primary, std::uint8_t secondary,
                            std::uint8_t step, std::uint32_t start, std::uint32_t low, std::uint32_t high,
                            std::uint8_t divisor, std::uint8_t spare, std::uint16_t points,
                            std::uint32_t tries, plat::Event* cancel) {
    std::uint8_t relayA = primary, relayB = secondary;
    if (!WirePairSelection::toRelay(relayA, relayB)) return 0;
    // Layout: flags, relayA, relayB, then start, low and high (4 big-endian bytes each), step,
    // divisor, spare and points (2 bytes), 20 bytes in all.
    std::vector<std::uint8_t> data{flags, relayA, relayB};
    bigEndian::putU32(data, start);
    bigEndian::putU32(data, low);
    bigEndian::putU32(data, high);
    data.push_back(step);
    data.push_back(divisor);
    data.push_back(spare);
    bigEndian::putU16(data, points);
    // Setup's members run flags, pair, step, divisor, spare, start, low, high, points, and this
    // list follows that order.
    const Setup wanted{flags, primary, secondary, step, divisor, spare, start, low, high, points};
    pairs_.noteAsked(primary, secondary);
    return setup_.set(std::move(data), wanted, tries, cancel);
}

int RfSpectrumConfig::query(std::uint32_t tries, plat::Event* cancel) {
    return setup_.query(tries, cancel);
}

int RfSpectrumConfig::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    // Offsets mirror write: start at 3, low at 7, high at 11, step, divisor and spare at 15 to 17,
    // and points at 18.
    if ((code != kSetCommand && code != kQueryCommand) || length < 20 || !data) return 0;
    std::uint8_t primary = data[1], secondary = data[2];
    // An echo whose pair is not believed (garbled, or an unasked pair not yet confirmed) is not taken.
    if (!WirePairSelection::fromRelay(primary, secondary) || !pairs_.reportPair(primary, secondary)) return 0;
    const Setup reported{data[0],
                         primary,
                         secondary,
                         data[15],
                         data[16],
                         data[17],
                         bigEndian::u32(data + 3),
                         bigEndian::u32(data + 7),
                         bigEndian::u32(data + 11),
                         bigEndian::u16(data + 18)};
    return setup_.report(reported);
}

RfSpectrumConfig::Setup RfSpectrumConfig::get() const {
    return setup_.get();
}

bool RfSpectrumConfig::setupEchoed() const {
    return setup_.echoed();
}

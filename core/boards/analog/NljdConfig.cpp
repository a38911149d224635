/*
 * Sends the NLJD set-up with the pair converted to relay numbers, and converts echoed relay
 * numbers back to a pair before taking them. Both directions go through EchoedSetup, which matches
 * reports to the request with Setup::answers.
 */
#include "core/boards/analog/NljdConfig.h"

#include "core/boards/analog/WirePairSelection.h"

bool NljdConfig::Setup::answers(const Setup& request) const {
    // Any flag difference outside 0x08 and 0x40 rejects the report; for example a request of 210
    // and an echo of 218 differ only in 0x08 and still match.
    if (((flags ^ request.flags) & ~kUncompared) != 0) return false;
    Setup s = *this;
    // Once the request's flags are copied in, the defaulted == compares the other six fields
    // exactly.
    s.flags = request.flags;
    return s == request;
}

NljdConfig::NljdConfig(FramedComm& link, WirePairSelection& pairs, int board)
    : BoardFeature(link, board), pairs_(pairs), setup_(*this, kSetCommand, kQueryCommand, kTimeoutMs) {}

NljdConfig::~NljdConfig() = default;

int NljdConfig::write(std::uint8_t flags, std::uint8_t primary, std::uint8_t secondary, std::uint8_t power,
                      std::uint8_t tone, std::uint8_t level, std::uint8_t last, std::uint32_t tries,
                      plat::Event* cancel) {
    std::uint8_t relayA = primary, relayB = secondary;
    // toRelay converts copies, so wanted keeps the caller's pair numbers, which is the form parse
    // reports back in.
    if (!WirePairSelection::toRelay(relayA, relayB)) return 0;
    const Setup wanted{flags, primary, secondary, power, tone, level, last};
    // The pair is noted as asked before the frame goes out, so that reportPair accepts its echo.
    pairs_.noteAsked(primary, secondary);
    return setup_.set({flags, relayA, relayB, power, tone, level, last}, wanted, tries, cancel);
}

int NljdConfig::query(std::uint32_t tries, plat::Event* cancel) {
    return setup_.query(tries, cancel);
}

int NljdConfig::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    // At least seven bytes are needed: flags, two relay numbers, power, tone, level and the last
    // byte.
    if ((code != kSetCommand && code != kQueryCommand) || length < 7 || !data) return 0;
    std::uint8_t primary = data[1], secondary = data[2];
    // An echo whose pair is not believed (garbled, or an unasked pair not yet confirmed) is not taken.
    if (!WirePairSelection::fromRelay(primary, secondary) || !pairs_.reportPair(primary, secondary)) return 0;
    const Setup reported{data[0], primary, secondary, data[3], data[4], data[5], data[6]};
    return setup_.report(reported);
}

NljdConfig::Setup NljdConfig::get() const {
    return setup_.get();
}

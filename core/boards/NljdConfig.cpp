/*
 * Keeps the setup an NLJD board reports and writes new setups. write converts the wire-pair
 * numbers to relay values and sends them with the other bytes as the set command. It counts as
 * answered only when the stored setup equals the wanted one. parse decodes each set or query reply
 * back into pair numbers, updates the pair selection, stores the setup, notifies on a change and
 * wakes the waiters.
 */
#include "core/boards/NljdConfig.h"

#include "core/boards/BigEndian.h"
#include "core/boards/BoardRequest.h"
#include "core/boards/WirePairSelection.h"
#include "core/comm/FramedComm.h"

NljdConfig::NljdConfig(FramedComm& link, WirePairSelection& pairs, int board)
    : link_(link), pairs_(pairs), board_(board) {
    link_.replies(board_).setRange(kSetCommand, kQueryCommand, this);
}

NljdConfig::~NljdConfig() {
    link_.removeParser(board_, this);
}

int NljdConfig::write(std::uint8_t flags, std::uint8_t primary, std::uint8_t secondary, std::uint8_t power,
                      std::uint8_t tone, std::uint8_t level, std::uint8_t last, std::uint32_t tries,
                      plat::Event* cancel) {
    std::uint8_t relayA = primary, relayB = secondary;
    // Pairs that have no relay form send nothing, and the result is 0.
    if (!WirePairSelection::toRelay(relayA, relayB)) return 0;
    const Setup wanted{flags, primary, secondary, power, tone, level, last};
    BoardRequest request(link_, board_, kSetCommand, {flags, relayA, relayB, power, tone, level, last},
                         [this, wanted] {
                             Setup s = get();
                             if (((s.flags ^ wanted.flags) & ~kUncompared) != 0) return false;
                             // The uncompared bits were already let through, so copying the wanted
                             // flags makes equality ignore only those bits.
                             s.flags = wanted.flags;
                             return s == wanted;
                         });
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int NljdConfig::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest request(link_, board_, kQueryCommand, {});
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int NljdConfig::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    // Other codes, replies shorter than 7 bytes and null data are refused, and nothing is stored.
    if ((code != kSetCommand && code != kQueryCommand) || length < 7 || !data) return 0;
    std::uint8_t primary = data[1], secondary = data[2];
    // Relay values with no pair form are refused before the pair selection or the setup changes.
    if (!WirePairSelection::fromRelay(primary, secondary)) return 0;
    pairs_.setPair(primary, secondary, 1);
    const Setup reported{data[0], primary, secondary, data[3], data[4], data[5], data[6]};
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        changed = !(setup_ == reported);
        setup_ = reported;
    }
    // notify fires only on a change. Waiters are always signalled, so a repeated identical reply
    // still answers a pending write or query.
    if (changed) notify(0);
    signalWaiters(0);
    return 1;
}

NljdConfig::Setup NljdConfig::get() const {
    std::lock_guard lock(mutex_);
    return setup_;
}

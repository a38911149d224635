/*
 * Sends the board an RF level setup (a flag byte, a wire pair and three 16-bit values) and keeps
 * the setup the board reports back. write and query block in BoardRequest::run until parse, called
 * on each reply to either command, has stored the reported setup and signalled the waiters. The
 * pair travels in relay numbering, so WirePairSelection translates it on the way out and on the
 * way back.
 */
#include "core/boards/RfLevelConfig.h"

#include "core/boards/BigEndian.h"
#include "core/boards/BoardRequest.h"
#include "core/boards/WirePairSelection.h"
#include "core/comm/FramedComm.h"

RfLevelConfig::RfLevelConfig(FramedComm& link, WirePairSelection& pairs, int board)
    : link_(link), pairs_(pairs), board_(board) {
    link_.replies(board_).setRange(kSetCommand, kQueryCommand, this);
}

RfLevelConfig::~RfLevelConfig() {
    link_.removeParser(board_, this);
}

int RfLevelConfig::write(std::uint8_t flags, std::uint8_t primary, std::uint8_t secondary, std::uint16_t p1,
                         std::uint16_t p2, std::uint16_t p3, std::uint32_t tries, plat::Event* cancel) {
    std::uint8_t relayA = primary, relayB = secondary;
    // A pair that has no relay numbering sends nothing and returns 0.
    if (!WirePairSelection::toRelay(relayA, relayB)) return 0;
    std::vector<std::uint8_t> data{flags, relayA, relayB};
    bigEndian::putU16(data, p1);
    bigEndian::putU16(data, p2);
    bigEndian::putU16(data, p3);
    const Setup wanted{flags, primary, secondary, p1, p2, p3};
    BoardRequest request(link_, board_, kSetCommand, std::move(data), [this, wanted] {
        Setup s = get();
        // The request counts as answered once the stored setup equals the wanted one, with only
        // the kCompared bits of the flags compared.
        if (((s.flags ^ wanted.flags) & kCompared) != 0) return false;
        s.flags = wanted.flags;
        return s == wanted;
    });
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int RfLevelConfig::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest request(link_, board_, kQueryCommand, {});
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int RfLevelConfig::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    // Nine bytes are needed: the flags, two relay numbers, then three big-endian 16-bit values at
    // offsets 3, 5 and 7.
    if ((code != kSetCommand && code != kQueryCommand) || length < 9 || !data) return 0;
    std::uint8_t primary = data[1], secondary = data[2];
    if (!WirePairSelection::fromRelay(primary, secondary)) return 0;
    // Unless the reply sets kKeepPair, the reported pair also becomes the selected pair, and its
    // observers are told.
    if (!(data[0] & kKeepPair)) pairs_.setPair(primary, secondary, 1);
    const Setup reported{data[0],
                         primary,
                         secondary,
                         bigEndian::u16(data + 3),
                         bigEndian::u16(data + 5),
                         bigEndian::u16(data + 7)};
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        changed = !(setup_ == reported);
        setup_ = reported;
    }
    if (changed) notify(0);
    signalWaiters(0);
    return 1;
}

RfLevelConfig::Setup RfLevelConfig::get() const {
    std::lock_guard lock(mutex_);
    return setup_;
}

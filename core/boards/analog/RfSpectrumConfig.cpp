#include "core/boards/analog/RfSpectrumConfig.h"

#include "core/codecs/BigEndian.h"
#include "core/feature/BoardRequest.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/comm/FramedComm.h"

RfSpectrumConfig::RfSpectrumConfig(FramedComm& link, WirePairSelection& pairs, int board)
    : link_(link), pairs_(pairs), board_(board) {
    link_.replies(board_).setRange(kSetCommand, kQueryCommand, this);
}

RfSpectrumConfig::~RfSpectrumConfig() {
    link_.removeParser(board_, this);
}

bool RfSpectrumConfig::answers(const Setup& reported, const Setup& wanted) {
    return ((reported.flags ^ wanted.flags) & kCompared) == 0 && reported.primary == wanted.primary &&
           reported.secondary == wanted.secondary && reported.step == wanted.step &&
           reported.spare == wanted.spare && reported.start == wanted.start && reported.low == wanted.low &&
           reported.high == wanted.high;
}

int RfSpectrumConfig::write(std::uint8_t flags, std::uint8_t primary, std::uint8_t secondary,
                            std::uint8_t step, std::uint32_t start, std::uint32_t low, std::uint32_t high,
                            std::uint8_t divisor, std::uint8_t spare, std::uint16_t points,
                            std::uint32_t tries, plat::Event* cancel) {
    std::uint8_t relayA = primary, relayB = secondary;
    if (!WirePairSelection::toRelay(relayA, relayB)) return 0;
    std::vector<std::uint8_t> data{flags, relayA, relayB};
    bigEndian::putU32(data, start);
    bigEndian::putU32(data, low);
    bigEndian::putU32(data, high);
    data.push_back(step);
    data.push_back(divisor);
    data.push_back(spare);
    bigEndian::putU16(data, points);
    const Setup wanted{flags, primary, secondary, step, divisor, spare, start, low, high, points};
    {
        std::lock_guard lock(mutex_);
        awaited_ = wanted;
    }
    BoardRequest request(link_, board_, kSetCommand, std::move(data),
                         [this, wanted] { return answers(get(), wanted); });
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int RfSpectrumConfig::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest request(link_, board_, kQueryCommand, {});
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int RfSpectrumConfig::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kSetCommand && code != kQueryCommand) || length < 20 || !data) return 0;
    std::uint8_t primary = data[1], secondary = data[2];
    if (!WirePairSelection::fromRelay(primary, secondary)) return 0;
    pairs_.setPair(primary, secondary, 1);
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
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        changed = !(setup_ == reported);
        setup_ = reported;
        if (awaited_ && answers(reported, *awaited_)) awaited_.reset();
    }
    if (changed) notify(0);
    signalWaiters(0);
    return 1;
}

RfSpectrumConfig::Setup RfSpectrumConfig::get() const {
    std::lock_guard lock(mutex_);
    return setup_;
}

bool RfSpectrumConfig::setupEchoed() const {
    std::lock_guard lock(mutex_);
    return !awaited_.has_value();
}

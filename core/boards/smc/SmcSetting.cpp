#include "core/boards/smc/SmcSetting.h"

#include "core/comm/SmcComm.h"

SmcSetting::SmcSetting(FramedComm& link) {
    registration_.emplace(link, 0, *this, std::initializer_list<std::uint8_t>{kSetCommand, kQueryCommand});
}

int SmcSetting::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t*) {
    if ((code != kSetCommand && code != kQueryCommand) || length < kMinLength) return 0;
    notify(0);
    return 1;
}

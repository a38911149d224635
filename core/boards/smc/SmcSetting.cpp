/*
 * Listens for replies 36 and 37 and notifies observers of those with at least kMinLength bytes.
 * The payload itself is never read.
 */
#include "core/boards/smc/SmcSetting.h"

#include "core/comm/SmcComm.h"

SmcSetting::SmcSetting(FramedComm& link) : BoardFeature(link, 0) {
    listen({kSetCommand, kQueryCommand});
}

SmcSetting::~SmcSetting() {
    stopListening();
}

int SmcSetting::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t*) {
    if ((code != kSetCommand && code != kQueryCommand) || length < kMinLength) return 0;
    notify(0);
    return 1;
}

#include "core/boards/smc/AudioSource.h"

#include "core/startup/Device.h"

#include "core/comm/SmcComm.h"

AudioSource::AudioSource(FramedComm& link) : ByteBoardModel(link, 0, kSetCommand, kQueryCommand) {}

AudioSource& AudioSource::instance() {
    return Device::instance().audioSource;
}

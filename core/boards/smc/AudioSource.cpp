/*
 * Ties the speaker's audio-source byte to set command 26 and query 27.
 */
#include "core/boards/smc/AudioSource.h"

#include "core/comm/SmcComm.h"

AudioSource::AudioSource(FramedComm& link) : ByteBoardModel(link, 0, kSetCommand, kQueryCommand) {}

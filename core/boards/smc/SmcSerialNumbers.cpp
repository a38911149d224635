/*
 * Gives BlockMemory the SMC EEPROM's commands, image size and address bias, then registers its
 * replies.
 */
#include "core/boards/smc/SmcSerialNumbers.h"

#include "core/comm/SmcComm.h"

SmcSerialNumbers::SmcSerialNumbers(FramedComm& link)
    : BlockMemory(link, Layout{0, kWriteCommand, kReadCommand, kImageSize, kAddressBias, 1}) {
    registerReplies();
}

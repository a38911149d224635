/*
 * Ties the backlight-level byte to set command 32 and query 33.
 */
#include "core/boards/smc/Backlight.h"

#include "core/comm/SmcComm.h"

Backlight::Backlight(FramedComm& link) : ByteBoardModel(link, 0, kSetCommand, kQueryCommand) {}

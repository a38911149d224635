/*
 * Binds the PBX reset output to the analog board's set and query commands.
 */
#include "core/boards/analog/PbxResetControl.h"

#include "core/comm/AnalogPbxComm.h"

PbxResetControl::PbxResetControl(FramedComm& link)
    : ByteBoardModel(link, AnalogPbxComm::kAnalogBoard, kSetCommand, kQueryCommand) {}

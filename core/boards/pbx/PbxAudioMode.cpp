/*
 * Binds the byte model to the PBX board's set 22 and query 23.
 */
#include "core/boards/pbx/PbxAudioMode.h"

#include "core/comm/AnalogPbxComm.h"

PbxAudioMode::PbxAudioMode(FramedComm& link)
    : ByteBoardModel(link, AnalogPbxComm::kPbxBoard, kSetCommand, kQueryCommand) {}

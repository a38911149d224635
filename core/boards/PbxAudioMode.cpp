/*
 * Makes the single PBX audio mode: a byte model on the PBX board of the shared analog PBX link,
 * built on first use.
 */
#include "core/boards/PbxAudioMode.h"

#include "core/comm/AnalogPbxComm.h"

PbxAudioMode::PbxAudioMode(FramedComm& link)
    : ByteBoardModel(link, AnalogPbxComm::kPbxBoard, kSetCommand, kQueryCommand) {}

PbxAudioMode& PbxAudioMode::instance() {
    static PbxAudioMode mode(AnalogPbxComm::instance());
    return mode;
}

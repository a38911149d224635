/*
 * Makes the single reset control: a byte model on the analog board of the shared analog PBX link,
 * built on the first call of instance.
 */
#include "core/boards/PbxResetControl.h"

#include "core/comm/AnalogPbxComm.h"

PbxResetControl::PbxResetControl(FramedComm& link)
    : ByteBoardModel(link, AnalogPbxComm::kAnalogBoard, kSetCommand, kQueryCommand) {}

PbxResetControl& PbxResetControl::instance() {
    static PbxResetControl control(AnalogPbxComm::instance());
    return control;
}

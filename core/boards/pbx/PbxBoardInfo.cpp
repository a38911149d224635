/*
 * Maps the PBX board's 1,024-byte information block onto block memory with write 34 and read 35.
 */
#include "core/boards/pbx/PbxBoardInfo.h"

#include "core/comm/AnalogPbxComm.h"

PbxBoardInfo::PbxBoardInfo(FramedComm& link)
    : BlockMemory(link, Layout{AnalogPbxComm::kPbxBoard, kWriteCommand, kReadCommand, kImageSize, 0, 2}) {
    registerReplies();
}

#pragma once
// The PBX board's 1,024-byte information block (read 35: offset, count, two bytes each; write 34:
// offset, bytes) and the PBX serial number.

#include "core/feature/BlockMemory.h"

class PbxBoardInfo final : public BlockMemory {
public:
    static constexpr std::uint8_t kWriteCommand = 34;
    static constexpr std::uint8_t kReadCommand = 35;
    static constexpr std::size_t kImageSize = 1024;

    explicit PbxBoardInfo(FramedComm& link);
};

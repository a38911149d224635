#pragma once
// The SMC board's 256-byte EEPROM (read 67: address, count; write 66: address, bytes; address =
// offset + 256) and the unit serial number kept in it.

#include "core/feature/BlockMemory.h"

class SmcSerialNumbers final : public BlockMemory {
public:
    static constexpr std::uint8_t kWriteCommand = 66;
    static constexpr std::uint8_t kReadCommand = 67;
    static constexpr std::size_t kImageSize = 256;
    static constexpr std::uint32_t kAddressBias = 256;

    explicit SmcSerialNumbers(FramedComm& link);
};

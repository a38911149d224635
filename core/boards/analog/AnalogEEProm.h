#pragma once
// The EEPROMs of the analog board's devices (the board itself and its modules), each a device id 0-70
// with byte offsets 0-1023: reads (19) and writes (18) of byte ranges, the last reply's bytes kept at
// their own offset in a 1,024-byte window, and per device the serial number, the 4-byte hardware id
// with its version letter and the 255-byte header text that the start-up steps fill in.

#include "core/comm/AnalogPbxComm.h"
#include "core/feature/BoardFeature.h"

#include <array>
#include <cstdint>
#include <mutex>

class AnalogEEProm : public BoardFeature {
public:
    // The analog board's time-out per try.
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kWriteCommand = 18;
    static constexpr std::uint8_t kReadCommand = 19;
    static constexpr std::size_t kWindowSize = 1024;
    static constexpr std::uint8_t kDevices = 71;  // ids 0-70
    static constexpr std::uint8_t kNoReply = 'G'; // last reply id before any reply
    static constexpr std::size_t kHeaderSize = 255;
    static constexpr std::uint16_t kSerialOffset = 252; // big-endian u32
    static constexpr std::uint16_t kHwidOffset = 28;    // of device 2
    static constexpr std::uint8_t kHwidDevice = 2;
    static constexpr std::uint32_t kNoSerial = 0xFFFFFFFFu;

    // Registers for codes 18 and 19 of the board on its link; the destructor takes itself out again.
    explicit AnalogEEProm(FramedComm& link, int board = AnalogPbxComm::kAnalogBoard);
    ~AnalogEEProm() override;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    // Both refuse (0, nothing sent) length 0, offset + length above 1,024 and an id above 70; write
    // also refuses missing data. Answered by a reply at the same offset and length; a read also by a
    // reply of the same device.
    int read(std::uint8_t id, std::uint16_t offset, std::uint16_t length, std::uint32_t tries,
             plat::Event* cancel);
    int write(std::uint8_t id, std::uint16_t offset, std::uint16_t length, const std::uint8_t* data,
              std::uint32_t tries, plat::Event* cancel);

    void getLastReply(std::uint8_t& id, std::uint16_t& offset, std::uint16_t& length) const;
    // Copies window bytes offset .. offset + length - 1 and gives the last reply's id; false (nothing
    // copied) for length 0, a range past the window or no destination.
    bool copyWindow(std::uint8_t& outId, std::uint16_t offset, std::uint16_t length,
                    std::uint8_t* dest) const;

    std::uint32_t recallSNUM(std::uint8_t id) const;
    void saveSNUM(std::uint8_t id, std::uint32_t value);
    // 0xFF x 4 and letter 0 for an id above 70.
    void recallHWID(std::uint8_t id, std::uint8_t out[4], char& letter) const;
    void saveHWID(std::uint8_t id, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
    // The letter after the first 'H' of the first three bytes, else 0.
    static char versionLetter(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
    void clearHEADER(std::uint8_t id);
    // Byte i is data[i] below length, else a blank.
    void saveHEADER(std::uint8_t id, std::size_t length, const std::uint8_t* data);
    void recallHEADER(std::uint8_t id, std::uint8_t* dest) const;

private:
    struct Range {
        std::uint8_t id = kNoReply;
        std::uint16_t offset = 0;
        std::uint16_t length = 0;
    };
    static bool valid(std::uint8_t id, std::uint16_t offset, std::uint16_t length);
    void forgetLastReply();
    Range lastReply() const;

    mutable std::mutex mutex_;
    Range last_;
    std::array<std::uint8_t, kWindowSize> window_{};
    std::array<std::uint32_t, kDevices> serials_{};
    std::array<std::array<std::uint8_t, 4>, kDevices> hwids_{};
    std::array<char, kDevices> letters_{};
    std::array<std::array<std::uint8_t, kHeaderSize>, kDevices> headers_{};
};

#pragma once
// A board memory read and written in blocks and mirrored in an image here: the SMC board's EEPROM
// (256 bytes, addresses from 256, one count byte) and the PBX board's information block (1,024 bytes,
// two count bytes). Replies carry the 16-bit big-endian address and the bytes; the block is copied into
// the image and its offset and count recorded, which is what answers a request.
//
// The board's serial number is kept beside the image (the big-endian 4 bytes at offset 252).

#include "core/feature/BoardFeature.h"

#include "platform/base/Event.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class BlockMemory : public BoardFeature {
public:
    struct Layout {
        int board;                 // on the link
        std::uint8_t writeCode;    // address, bytes
        std::uint8_t readCode;     // address, count
        std::size_t imageSize;     // bytes
        std::uint32_t addressBias; // address = offset + bias
        std::size_t countBytes;    // width of the count in a read request
    };
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::size_t kSerialOffset = 252;

    BlockMemory(FramedComm& link, const Layout& layout);
    ~BlockMemory() override;

    // Refuses count 0, a count the request cannot carry, or a block beyond the image. Clears the last
    // offset and count first; answered when a reply recorded exactly this block.
    int readBlock(std::uint32_t offset, std::uint32_t count, std::uint32_t retries, plat::Event* cancel);
    // Writes count bytes at the offset; answered like readBlock, by the board's echo.
    int writeBlock(std::uint32_t offset, std::uint32_t count, const std::uint8_t* data, std::uint32_t retries,
                   plat::Event* cancel);
    // From the image: count > 0, inside the image and a buffer given; else false.
    bool copy(std::uint32_t offset, std::uint32_t count, std::uint8_t* buffer) const;
    void lastBlock(std::uint32_t* offset, std::uint32_t* count) const;
    std::size_t imageSize() const { return layout_.imageSize; }
    std::size_t maxReadCount() const;

    // The serial number as the image holds it (big-endian at offset 252).
    std::uint32_t serialFromImage() const;
    // Stores the number and prints it.
    void setSerialNumber(std::uint32_t number);
    std::uint32_t serialNumber() const { return serial_.load(); }

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

protected:
    // Registers the parser; called by the concrete memory once it is complete.
    void registerReplies();

private:
    bool lastIs(std::uint32_t offset, std::uint32_t count) const;
    bool fits(std::uint32_t offset, std::uint32_t count) const;

    const Layout layout_;
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> image_;
    std::uint32_t lastOffset_ = 0;
    std::uint32_t lastCount_ = 0;
    std::atomic<std::uint32_t> serial_{0};
};

#pragma once
// Decoder file blocks to the PBX board (command 30: block number, then 1,024 bytes). The board
// acknowledges each with its block number and a status byte.

#include "core/feature/BoardFeature.h"

#include "platform/base/Event.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class PbxFileUpload final : public BoardFeature {
public:
    static constexpr std::uint8_t kBlockCommand = 30;
    static constexpr std::uint32_t kTimeoutMs = 1500;
    static constexpr std::size_t kBlockSize = 1024;

    explicit PbxFileUpload(FramedComm& link);
    ~PbxFileUpload() override;

    // Stores both; 1 (and a notification when asked) only on a change.
    int setStatus(std::uint8_t block, std::uint8_t status, int notifyObservers);
    void getStatus(std::uint8_t* block, std::uint8_t* status) const;

    // Refuses length 0. Sends min(length, 1,024) bytes as a full 1,024-byte block (zeros after them).
    // Answered only by an acknowledgement that arrives after this call began and names this block, so
    // neither a placeholder status nor an old acknowledgement passes for it.
    int sendBlock(std::uint8_t block, std::size_t length, const std::uint8_t* data, std::uint32_t tries,
                  plat::Event* cancel);

    // Replies 30 with at least two bytes.
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    bool acknowledged(std::uint8_t block, std::uint32_t repliesBefore) const;

    mutable std::mutex mutex_;
    std::uint8_t block_ = 0;
    std::uint8_t status_ = 0;
    std::atomic<std::uint32_t> replies_{0};
};

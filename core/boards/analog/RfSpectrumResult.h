#pragma once
// The RF receiver's measured values (replies 46/47): a single frequency or a block of consecutive
// frequencies. Blocks of a sweep go into the caller's whole-sweep buffer (one level per 10 kHz from
// 30 kHz, 8,498 entries) and a mask of the arrived blocks lets the screens ask again for exactly the
// missing ones.
//
// The caller's buffer is forgotten when the sweep is complete or ended, so a late block can never land
// in a buffer that has since been given another use.

#include "core/comm/AnalogPbxComm.h"
#include "core/feature/BoardFeature.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

class RfSpectrumConfig;

class RfSpectrumResult : public BoardFeature {
public:
    // The analog board's time-out per try.
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kFrequencyCommand = 46;
    static constexpr std::uint8_t kBlockCommand = 47;
    static constexpr std::size_t kBlockSize = 1024;
    static constexpr std::size_t kSweepEntries = 8498;
    static constexpr std::uint32_t kSweepStepKHz = 10;

    struct Block {
        std::uint32_t first = 0, last = 0;
        std::uint16_t count = 0;
        std::uint32_t tick = 0;
    };

    RfSpectrumResult(FramedComm& link, RfSpectrumConfig& config, int board = AnalogPbxComm::kAnalogBoard);
    ~RfSpectrumResult() override;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    // Command 46; answered when the last single frequency is freq.
    int requestFrequency(std::uint32_t freq, std::uint32_t tries, plat::Event* cancel);
    // Command 47 with a block's first frequency; any reply answers.
    int requestBlock(std::uint32_t freq, std::uint32_t tries, plat::Event* cancel);

    // The caller's whole-sweep buffer (an empty span: none). Only its first 8,498 bytes are used.
    void setSweepBuffer(std::span<std::uint8_t> buffer);
    bool hasSweepBuffer() const;
    // Forgets the caller's buffer: the sweep is over.
    void endSweep();
    // Copies a whole-sweep buffer the caller handed over while no reply is being written into it, so
    // the caller can read what arrived so far.
    void copySweep(std::span<const std::uint8_t> from, std::span<std::uint8_t> to) const;
    // A copy of the block buffer.
    std::array<std::uint8_t, kBlockSize> buffer() const;
    void clearBuffer();
    Block getLastBlock() const;
    std::uint32_t lastSingleFrequency() const;
    void reset();
    std::uint32_t receivedMask() const;

    // Stores the sweep state, clears the mask, returns the mask of every block expected.
    std::uint32_t startSweep(std::uint32_t start, std::uint32_t stop, std::uint16_t points, std::uint8_t step,
                             std::uint8_t divisor);
    // Bits i(from) .. i(to), i(x) = ((x - start) / step) / points; 0 when points or step is 0, i(to)
    // is 32 or more, or i(from) exceeds i(to).
    static std::uint32_t expectedMask(std::uint32_t start, std::uint32_t from, std::uint32_t to,
                                      std::uint16_t points, std::uint8_t step);
    // The first frequency of the first block not yet arrived; 0 when none is missing.
    std::uint32_t firstMissingBlock() const;

private:
    int takeSingle(std::uint32_t freq, const std::uint8_t* values, std::size_t n);
    int takeSweepBlock(std::uint32_t freq, const std::uint8_t* values, std::size_t n);

    RfSpectrumConfig& config_;
    mutable std::mutex mutex_;
    std::array<std::uint8_t, kBlockSize> block_{};
    std::uint32_t single_ = 0;
    Block last_;
    std::span<std::uint8_t> sweep_;
    std::uint32_t mask_ = 0;
    std::uint32_t sweepStart_ = 0, sweepStop_ = 0;
    std::uint16_t sweepPoints_ = 0;
    std::uint8_t sweepStep_ = 0, sweepDivisor_ = 0;
};

#pragma once
// Keeps the SMC link alive and the power and sense state fresh: once the board has been silent for
// five seconds, the power query and the line-sense query go out (without waiting), then again every
// second while it stays silent. With debug output on it also logs the memory figures when they change.

#include "core/model/WorkerThread.h"

#include "platform/base/MemoryStatus.h"

#include <atomic>
#include <cstdint>

class FramedComm;
class PowerStatus;
class SenseInputs;

class SmcKeepAlive final : public WorkerThread {
public:
    static constexpr std::uint32_t kPeriodMs = 1000;
    static constexpr std::uint32_t kSilenceMs = 5000;

    SmcKeepAlive(FramedComm& link, PowerStatus& power, SenseInputs& sense, std::uint32_t periodMs = kPeriodMs,
                 std::uint32_t silenceMs = kSilenceMs);
    ~SmcKeepAlive() override;

    void threadMain(std::uintptr_t arg) override;
    std::uint32_t rounds() const { return rounds_.load(); }

private:
    void logMemory();

    FramedComm& link_;
    PowerStatus& power_;
    SenseInputs& sense_;
    const std::uint32_t periodMs_;
    const std::uint32_t silenceMs_;
    plat::MemoryStatus lastMemory_;
    std::atomic<std::uint32_t> rounds_{0};
};

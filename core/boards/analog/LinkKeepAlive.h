#pragma once
// Keeps the analog/PBX link alive: every second, once the link has heard nothing for more than five
// seconds, the analog board's boot-control query (3) and sense-lines query (23) go out once each,
// without waiting; their answers reach the models that take them. While the PBX board is known not to
// answer, its boot-control query goes out every second too: nothing else asks it anything while no
// one uses it, and its answer is what shows it back.

#include "core/model/WorkerThread.h"

#include <cstdint>

class FramedComm;

class LinkKeepAlive final : public WorkerThread {
public:
    static constexpr std::uint32_t kPeriodMs = 1000;
    static constexpr std::uint32_t kSilenceMs = 5000;
    static constexpr std::uint8_t kBootControlQuery = 3;
    static constexpr std::uint8_t kSenseLinesQuery = 23;

    explicit LinkKeepAlive(FramedComm& link, std::uint32_t periodMs = kPeriodMs,
                           std::uint32_t silenceMs = kSilenceMs);
    ~LinkKeepAlive() override;

    void threadMain(std::uintptr_t arg) override;
    std::uint32_t rounds() const { return rounds_.load(); }

private:
    FramedComm& link_;
    const std::uint32_t periodMs_;
    const std::uint32_t silenceMs_;
    std::atomic<std::uint32_t> rounds_{0};
};

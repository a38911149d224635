#pragma once
// Keeps the analog/PBX link alive: every second, once the analog board has said nothing for more than
// five seconds, its boot-control query (3) and sense-lines query (23) go out once each,
// without waiting; their answers reach the models that take them. While the PBX board is known not to
// answer, its boot-control query goes out every second too: nothing else asks it anything while no
// one uses it, and its answer is what shows it back.
//
// While a screen that uses the PBX board is shown (watchPbx), a PBX board that has said nothing for
// kPbxQuietMs is asked its boot-control state: once when it answers, else again every kPbxTryMs until
// it answers or is counted silent (BoardAnswering), so a board that falls silent is named within
// seconds and one that answers is asked no more than every few seconds.

#include "core/model/WorkerThread.h"

#include <atomic>
#include <cstdint>

class AnalogPbxComm;

class LinkKeepAlive final : public WorkerThread {
public:
    static constexpr std::uint32_t kPeriodMs = 1000;
    static constexpr std::uint32_t kSilenceMs = 5000;
    static constexpr std::uint32_t kPbxQuietMs = 3000;
    static constexpr std::uint32_t kPbxTryMs = 400;
    static constexpr std::uint8_t kBootControlQuery = 3;
    static constexpr std::uint8_t kSenseLinesQuery = 23;

    explicit LinkKeepAlive(AnalogPbxComm& link, std::uint32_t periodMs = kPeriodMs,
                           std::uint32_t silenceMs = kSilenceMs, std::uint32_t pbxQuietMs = kPbxQuietMs);
    ~LinkKeepAlive() override;

    void threadMain(std::uintptr_t arg) override;
    std::uint32_t rounds() const { return rounds_.load(); }
    // Any thread: a screen that uses the PBX board is shown (true) or left (false); counted.
    void watchPbx(bool on);

private:
    // Asks a watched PBX board that has been quiet; returns when it answered, is counted silent, or a
    // stop came.
    void askQuietPbx();

    AnalogPbxComm& link_;
    const std::uint32_t periodMs_;
    const std::uint32_t silenceMs_;
    const std::uint32_t pbxQuietMs_;
    std::atomic<std::uint32_t> rounds_{0};
    std::atomic<int> pbxWatchers_{0};
};

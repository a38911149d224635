#pragma once
// Tells a board again what it owes (ByteBoardModel::setOwed) once it is heard after the failure: a
// speaker level given back while the SMC was briefly silent reaches it as soon as it answers, not when
// the operator next presses a key. Each retelling goes on the board's own line of work
// (BoardScheduler), after what was asked of the board before; a setting asked again meanwhile is left
// alone.

#include "core/feature/ByteBoardModel.h"
#include "core/model/BoardLines.h"
#include "core/model/WorkerThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class BoardAnswering;
class BoardScheduler;

class OwedSettings final : public WorkerThread {
public:
    static constexpr std::uint32_t kLookMs = 250;
    static constexpr std::uint32_t kTries = 3;

    struct Setting {
        ByteBoardModel* model;
        const BoardAnswering* board;
        BoardLines::Line line;
    };

    OwedSettings(std::vector<Setting> settings, BoardScheduler& scheduler, std::uint32_t lookMs = kLookMs);
    ~OwedSettings() override;

    void threadMain(std::uintptr_t arg) override;

private:
    struct Watched {
        Setting setting;
        std::uint32_t retoldAt = 0; // the board as last heard when last told again
        std::atomic<bool> sending{false};
    };

    std::vector<Watched> watched_;
    BoardScheduler& scheduler_;
    const std::uint32_t lookMs_;
};

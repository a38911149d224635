#pragma once
// "Turn device off?": Yes closes the question, then gives the live sequence a fresh identity and clears
// it, closes the job, writes the balanced pairs and test types (each only once the start-up has read
// it), and sends the power-off request to the SMC board.

#include "resources/dialogs/system/SystemTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include "platform/gui/StaticControl.h"

#include <chrono>
#include <functional>
#include <optional>

class DlgPowerOff : public DlgPopup {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kTemplateId = SystemTemplates::kPowerOff;
    static constexpr int kTextId = SystemTemplates::kPowerTextId;
    static constexpr std::uint32_t kPowerOffTries = 10;
    // The bound, from Yes, of the switch-off's tries and, with them, of the board work the program's end
    // still waits for (the put-back of the screen left): an answering SMC is told at once, a silent one
    // is tried for what the bound leaves. It leaves the program's own end (its windows, threads and
    // process) the rest of a second on a busy device.
    static constexpr std::uint32_t kPowerOffBoundMs = 700;
    // The files' share of the bound: the switch-off waits for them this long from Yes at most, which
    // leaves its announcement, pause and command the rest of the bound on a busy device.
    static constexpr std::uint32_t kFilesShareMs = 300;

    // `powerOff` runs the steps of Yes once the question has closed, with the time of Yes (the
    // program's: powerOffSteps).
    DlgPowerOff(std::function<void(Clock::time_point yes)> powerOff, plat::Window* parent);

    bool onInitDialog() override;
    void onOK() override;
    // The question; after a Yes, its steps once its window has gone.
    int doModal() override;
    // The program's steps over the device, on the UI thread: what the UI shows (the live sequence, the
    // job) is cleared and closed here; the files are written (writeFiles, true when all were) and the
    // switch-off sent after them, or once their share of the bound is over, each beside the line of
    // board work, which is closed by the bound from Yes. Nothing is waited for here; the board work's
    // idle (BoardScheduler::waitIdle) includes both.
    static void powerOffSteps(Clock::time_point yes, std::function<bool()> writeFiles = &writeDeviceFiles);
    // The balanced pairs and the test types written to the device's files, each once the start-up has
    // read it (before that its file is left as it is, and the log says so); true when neither failed.
    static bool writeDeviceFiles();

private:
    std::function<void(Clock::time_point)> powerOff_;
    std::optional<Clock::time_point> yesAt_;
    GreenButton yes_;
    GreenButton no_;
    plat::StaticControl text_;
};

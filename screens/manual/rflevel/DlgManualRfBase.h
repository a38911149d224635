#pragma once
// What the two manual RF level screens share: the front end on the RF level input (line or
// antenna), the time-window choice, the time graph and the level bar repainted by two timers while a
// run goes on, the history recording with the run, the closing of the run, and the worker that runs
// the RF level pass. The RF level screen (line) adds the per-pair list, its compare views and the job;
// the antenna screen has no per-pair readings.

#include "passes/rflevel/RfLevelPass.h"
#include "resources/dialogs/manual/RfLevelTemplates.h"
#include "screens/manual/base/DlgManual.h"
#include "screens/manual/rflevel/RfLevelViews.h"

#include <cstdint>
#include <string>

class DlgManualRfBase : public DlgManual, public ThreadProxy, protected RfLevelPass::Screen {
public:
    static constexpr int kGraph = RfLevelTemplates::kGraphId;
    static constexpr int kLevelBar = RfLevelTemplates::kLevelBarId;
    static constexpr int kTimeLabel = RfLevelTemplates::kTimeLabelId;
    static constexpr int kTime = RfLevelTemplates::kTimeId;
    static constexpr unsigned kBarTimer = RfLevelViews::kBarTimer, kGraphTimer = RfLevelViews::kGraphTimer;
    static constexpr std::uint8_t kKeptModeBits = 199; // bits 0-2 and 6-7
    static constexpr std::uint8_t kDisplayStyle = 2;

    // The line screen keeps the RF level part of the manual results; the antenna screen none.
    DlgManualRfBase(int templateId, bool antenna, plat::Window* parent);
    ~DlgManualRfBase() override;

    bool onInitDialog() override;
    void reset() override;
    void stop() override;
    void onCommand(int id, int code) override;
    void onTimer(unsigned timerId) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    void clearLive() override;
    void boardsAnsweringChanged(bool answering) override { views_.setLive(answering); }

    void proxyThreadProc(std::uintptr_t run) override;

    // For the tests and the screen capture.
    RfLevelDisplay& graph() { return views_.graph(); }
    RfLevelDisplay& levelBar() { return views_.bar(); }
    plat::ComboBox& timeCombo() { return views_.time(); }
    bool antenna() const { return antenna_; }

    // Why the board refused the opening stream setting, as told to the operator: no pair selected, the
    // analog board silent, the line losing its frames, or else the board's own refusal.
    static const char* refusalText(std::uint16_t pair, const BoardAnswering& analog);
    static constexpr const char* kNotConfirmedText = "The analog board did not confirm the RF level set-up.";

protected:
    // The start of a run once the screen's own checks passed: worker, timers, history, base.
    void launchRun();
    void redrawDisplays();

    // RfLevelPass::Screen, on the worker thread.
    std::uint16_t testPair() const override { return DlgManual::testPair(); }
    void setTestPair(std::uint16_t pair) override { setTestPairWord(pair); }
    std::uint8_t pairsMode() const override;
    bool continuousMode() const override;
    void pairStored(int row) override;
    void setupRefused() override;
    void finished() override;

    RfLevelPass pass_;

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    const bool antenna_;
    RfLevelViews views_;
};

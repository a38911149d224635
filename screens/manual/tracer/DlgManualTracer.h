#pragma once
// The manual line tracer screen (dialog 194, "Manual_Tracer"): the analog board's transmitter sends a
// tracing signal of the chosen power, with or without a tone, onto the selected pair; while a run
// goes on the worker keeps the transmitter in line with the pair, power, tone and level the operator
// changes. No results. Idle (160) after reset and a stop, off (0) when the screen is left.

#include "passes/tracer/TracerPass.h"
#include "platform/base/Event.h"
#include "resources/dialogs/manual/TracerTemplates.h"
#include "screens/manual/base/DlgManual.h"
#include "screens/manual/nljd/NljdLevelCtrl.h"

#include "core/model/ObservableValues.h"
#include "platform/gui/BitmapStatic.h"
#include "platform/gui/CheckBox.h"

#include <atomic>
#include <cstdint>
#include <string>

class DlgManualTracer : public DlgManual, public ThreadProxy, private TracerPass::Screen {
public:
    using T = TracerTemplates;
    static constexpr int kDialogId = T::kManualTracer;
    static constexpr std::uint8_t kTestKind = 9;
    static constexpr std::uint8_t kSinglePair = 2;
    static constexpr std::int32_t kPowerEvent = 72;
    static constexpr std::uint8_t kInitialLevel = 10;
    static constexpr plat::ColorRef kHintColour = 0x000080;
    static constexpr const char* kHint = "Testing recommended only on isolated line (open circuit).";
    static constexpr int kPlusKey = 25, kRightKey = 26, kMinusKey = 27, kLeftKey = 28;

    explicit DlgManualTracer(plat::Window* parent);
    ~DlgManualTracer() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Manual_Tracer"; }

    bool onInitDialog() override;
    void reset() override;
    void start() override;
    void stop() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    bool consumesKey(int keyCode, int flag) override;
    bool onKnob(int steps) override;
    void ctlColor(plat::Control& control, plat::CtlColors& colors) override;

    void proxyThreadProc(std::uintptr_t run) override;

    // The power read-out: p x 1000 / 255 as whole and tenth of a per cent, "%d.%d %%".
    static std::string powerText(std::uint8_t power);
    // The power a knob turn leaves: half the steps (toward zero; positive steps rounded up), 0-255.
    static std::uint8_t powerAfterKnob(std::uint8_t power, int steps);

    // For the tests and the screen capture.
    ObservableByte& powerValue() { return power_; }
    std::uint8_t level() const override { return level_.load(); }
    bool tone() const override { return tone_.load(); }
    const TracerPass& pass() const { return pass_; }
    NljdLevelCtrl& powerBar() { return bar_; }

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    // TracerPass::Screen, on the worker thread.
    std::uint16_t testPair() const override { return DlgManual::testPair(); }
    void setTestPair(std::uint16_t pair) override { setTestPairWord(pair); }
    std::uint8_t power() const override { return power_.get(); }
    void finished() override;

    // The keys and the knob reach the bar when it has the focus or no control of the screen has it.
    bool barTakesInput();
    int writeSetup(std::uint8_t flags, plat::Event* cancel = nullptr);

    // The power bar is the NLJD screens' level bar, in green.
    static constexpr plat::ColorRef kBarBright = 0x00FF00;
    static constexpr plat::ColorRef kBarDark = 0x004000;

    ObservableByte power_{0};
    NljdLevelCtrl bar_{kBarBright, kBarDark};
    plat::CheckBox toneBox_;
    plat::BitmapStatic picture_;
    std::atomic<bool> tone_{false};
    std::atomic<std::uint8_t> level_{kInitialLevel};
    TracerPass pass_;
};

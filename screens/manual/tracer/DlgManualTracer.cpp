/*
 * The manual tracer screen. It sets up the SMC and analog boards, keeps the power in an observed
 * byte and the level and tone in values the worker reads, and runs TracerPass on the worker.
 * start() launches the worker, the worker enters proxyThreadProc, which stores the run id and runs
 * the pass, and finished() posts that id. The number keys set the level, and the knob and the plus
 * and minus keys move the power while the bar takes input.
 */
#include "screens/manual/tracer/DlgManualTracer.h"

#include "screens/manual/shared/OptionLockQuestion.h"
#include "screens/manual/tracer/TracerPicture.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/ScreenBoardWork.h"
#include "core/startup/Device.h"
#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/shared/AnalogInputPath.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessage.h"
#include "ui/ShellSettings.h"

#include <algorithm>
#include <cstdio>

namespace {

// Each thread keeps its own copy; finished() posts the value stored on the thread that calls it.
thread_local std::uintptr_t t_tracerRun = 0;

TracerPass::Parts tracerParts() {
    Device& d = Device::instance();
    return TracerPass::Parts{d.nljdConfig, d.wirePairs};
}

} // namespace

DlgManualTracer::DlgManualTracer(plat::Window* parent)
    : DlgManual(kDialogId, parent), pass_(*this, worker(), tracerParts()) {
    TracerTemplates::registerAll();
    TracerPicture::install();
}

DlgManualTracer::~DlgManualTracer() {
    // Runs are ended before members such as pass_ are destroyed.
    endRunsBeforeMembersGo<DlgManual>();
}

std::string DlgManualTracer::powerText(std::uint8_t power) {
    // Scales 0..255 to permille: power 128 gives 128000/255 = 501, shown as "50.1 %"; 255 gives
    // "100.0 %".
    const int permille = power * 1000 / 255;
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d %%", permille / 10, permille % 10);
    return text;
}

std::uint8_t DlgManualTracer::powerAfterKnob(std::uint8_t power, int steps) {
    // Halves the steps, with integer division truncating toward zero: +1 gives +1 and +3 gives +2,
    // while -1 gives 0 and -3 gives -1. The result is clamped to 0..255.
    const int delta = steps < 0 ? steps / 2 : (steps + 1) / 2;
    return static_cast<std::uint8_t>(std::clamp(power + delta, 0, 255));
}

// ---------------------------------------------------------------------------------------------------
// Creation and reset

bool DlgManualTracer::onInitDialog() {
    DlgManual::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);
    for (int id : {T::kMaxLabelId, T::kMinLabelId, T::kPowerTextId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    for (int id : {T::kPowerLabelId, T::kToneLabelId, T::kNote1Id, T::kNote2Id, T::kNote3Id})
        setControlFont(id, AppFonts::tahoma12Bold(), false);
    setControlFont(T::kHintId, AppFonts::tahoma10Bold(), false);
    // The bar reads and writes power_; the setter tells observers, so the text is refreshed
    // through update().
    bar_.setValueSource([this] { return power_.get(); });
    bar_.setSetter([this](int v) {
        power_.set(static_cast<std::uint8_t>(v), 1);
        bar_.invalidate();
    });
    attachControl(bar_, T::kPowerBarId);
    attachControl(toneBox_, T::kToneId);
    attachControl(picture_, T::kPictureId);
    picture_.setBitmap(plat::Bitmap::load(TracerPicture::kBitmapId));
    toneBox_.setCheck(false);
    // Power starts at 0 without telling observers, so its text is set directly below.
    power_.set(0, 0);
    level_.store(kInitialLevel);
    setControlText(T::kHintId, kHint);
    setControlText(T::kPowerTextId, powerText(0));
    bar_.invalidate();
    return true;
}

int DlgManualTracer::writeSetup(std::uint8_t flags, plat::Event* cancel) {
    std::uint8_t p = 0, s = 0;
    Device::instance().wirePairs.wantedPair(p, s);
    // The idle setup always writes the initial level; the other flags write the current level_.
    return Device::instance().nljdConfig.write(flags, p, s, 0, 0,
                                               flags == TracerPass::kIdle ? kInitialLevel : level_.load(),
                                               TracerPass::kLastByte, kBoardTries, cancel);
}

void DlgManualTracer::reset() {
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    // The question comes before the base reset, and its answer is not used here.
    OptionLockQuestion::ask(this, kSinglePair);
    DlgManual::reset();
    ActiveTestKind.set(kTestKind, 1);
    bar_.invalidate();
    // Refreshes the power text and the bar as a power change would.
    update(kPowerEvent);
}

int DlgManualTracer::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    Device& d = Device::instance();
    // On the SMC, the volume is silenced and the speaker source goes back to the line, and both
    // must be confirmed.
    if (board == BoardLines::kSmc)
        return ScreenBoardWork::allConfirmed(
            {d.volume.silence(kBoardTries, cancel), AnalogInputPath::speakerToLine(cancel)});
    if (board != BoardLines::kAnalog) return 1;
    // On the analog board, path bits 0x08 are set with the other bits kept, and the tracer is
    // written idle.
    return ScreenBoardWork::allConfirmed({AnalogInputPath::select(AnalogInputPath::kKeepOthers, 0x08, cancel),
                                          writeSetup(TracerPass::kIdle, cancel)});
}

int DlgManualTracer::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    if (board != BoardLines::kAnalog) return 1;
    // The line bias goes off before the tracer is written off, and both results count.
    const int bias = Device::instance().lineBias.writeOff(cancel);
    return ScreenBoardWork::allConfirmed({bias, writeSetup(TracerPass::kOff, cancel)});
}

// ---------------------------------------------------------------------------------------------------
// Runs

void DlgManualTracer::start() {
    ShellSettings& s = ShellSettings::instance();
    if (s.testRunning.get() != 0) return; // one test at a time in the whole system
    prepareRun();
    std::uint8_t p = 0, q = 0;
    pairForRun(p, q);
    DlgManual::setTestPair(p, q);
    // In single-pair mode with no pair chosen the operator confirms; any answer but 1 drops the
    // run.
    if (s.pairsMode.get() == kSinglePair && p == 0 && q == 0 && ask("No pair selected.  Continue?") != 1) {
        clearPostWhenFinished();
        return;
    }
    // The tone is read from the box once at start; later clicks update it through onCommand.
    tone_.store(toneBox_.exists() && toneBox_.getCheck());
    // If the worker does not launch, the base start is skipped.
    if (!launchWorker(*this)) return;
    DlgManual::start();
    bar_.invalidate();
}

void DlgManualTracer::stop() {
    stopWorker();
    DlgManual::stop();
}

void DlgManualTracer::proxyThreadProc(std::uintptr_t run) {
    // The run id is stored before the pass runs, so finished() can post it.
    t_tracerRun = run;
    pass_.run();
}

void DlgManualTracer::finished() {
    postRunFinished(t_tracerRun);
}

// ---------------------------------------------------------------------------------------------------
// Observers, controls, keys and the knob

void DlgManualTracer::attachHooks() {
    DlgManual::attachHooks();
    power_.attach(this, kPowerEvent, 1);
}

void DlgManualTracer::detachHooks() {
    // Any run is stopped before the hooks are detached.
    stopWorker();
    power_.detach(this);
    DlgManual::detachHooks();
}

void DlgManualTracer::update(std::int32_t eventId) {
    if (eventId == kPowerEvent) {
        setControlText(T::kPowerTextId, powerText(power_.get()));
        bar_.invalidate();
    }
    DlgManual::update(eventId);
}

void DlgManualTracer::onCommand(int id, int code) {
    if (id == T::kToneId && code == plat::BN_CLICKED) {
        // The worker picks the change up within a period; idle clicks only change the box.
        if (ShellSettings::instance().testRunning.get() != 0) tone_.store(toneBox_.getCheck());
        return;
    }
    DlgManual::onCommand(id, code);
}

bool DlgManualTracer::barTakesInput() {
    if (!bar_.exists()) return false;
    if (bar_.hasFocus()) return true;
    // Focus on the tone box or the start/stop button keeps the keys there; otherwise focus moves
    // to the bar.
    for (const plat::Window* w : std::initializer_list<const plat::Window*>{&toneBox_, &startStopButton()})
        if (w->exists() && w->hasFocus()) return false;
    bar_.setFocus();
    return true;
}

bool DlgManualTracer::consumesKey(int keyCode, int flag) {
    // Keys 2..10 set the level to (keyCode-1)*10, so key 2 gives 10 and key 10 gives 90; these
    // keys do not reach the base.
    if (keyCode >= 2 && keyCode <= 10) {
        level_.store(static_cast<std::uint8_t>((keyCode - 1) * 10));
        return true;
    }
    // Plus and minus become ±2*flag knob steps, so one press with flag 1 moves the power by 1. The
    // key still goes on to the base.
    if ((keyCode == kPlusKey || keyCode == kMinusKey) && barTakesInput())
        onKnob(keyCode == kPlusKey ? 2 * flag : -2 * flag);
    return DlgManual::consumesKey(keyCode, flag);
}

bool DlgManualTracer::onKnob(int steps) {
    // Zero steps, a count outside a signed byte, or a bar that does not take input leave the knob
    // to the base.
    if (steps == 0 || steps < -128 || steps > 127 || !barTakesInput()) return DlgManual::onKnob(steps);
    power_.set(powerAfterKnob(power_.get(), steps), 1);
    bar_.invalidate();
    // The base is still told of the knob after the power changes, but its answer is not returned.
    DlgManual::onKnob(steps);
    return true;
}

void DlgManualTracer::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    DlgManual::ctlColor(control, colors);
    // Only the hint control gets the special colour and transparent background.
    if (control.id() != T::kHintId) return;
    colors.text = kHintColour;
    colors.mode = plat::BkMode::Transparent;
}

/*
 * Routes each key to a fixed set of key-sequence detectors, the service keypad, the screen capture
 * and the sweep-key listener. When a detector completes, it flips a shell setting or calls a hook.
 * Every detector is fed every key, with no early exit, so each keeps its own progress. The most
 * recently constructed instance is published through current().
 */
#include "shell/service/ServiceKeys.h"

#include "shell/service/ScreenCapture.h"
#include "shell/service/ServiceActions.h"
#include "ui/ShellSettings.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/util/AccessCodes.h"

#include "platform/base/DebugOutput.h"

#include <utility>

namespace {

ServiceKeys* g_current = nullptr;

// Any nonzero value becomes 0, and 0 becomes 1.
void toggle(ObservableInt& value) { value.set(value.get() ? 0 : 1, 1); }

} // namespace

ServiceKeys::ServiceKeys(ScreenCapture* capture, ServiceActions* actions, Hooks hooks)
    : capture_(capture), actions_(actions), hooks_(std::move(hooks)),
      fdrCalibration_(core::access::fdrCalibrationArm()), dmmCalibration_(core::access::dmmCalibrationArm()),
      serviceToggle_(core::access::serviceToggle()), keypad_(core::access::serviceKeypadPrefix()),
      fdrSave_(core::access::fdrSaveSwitch()), roundedCurves_(core::access::roundedCurvesSwitch()),
      fdrDisplay_(core::access::fdrDisplaySwitch()), smcData_(core::access::smcDataRequest()),
      exit_(core::access::exitCommand()), debug_(core::access::debugCommand()) {
    g_current = this;
}

ServiceKeys::~ServiceKeys() {
    // Clears the pointer only while this instance is still the current one, so destroying an older
    // instance leaves a newer one reachable.
    if (g_current == this) g_current = nullptr;
}

ServiceKeys* ServiceKeys::current() { return g_current; }

bool ServiceKeys::feed(std::uint32_t key) {
    ShellSettings& s = ShellSettings::instance();
    bool used = false;
    // The calibration arms listen only once the start-up has finished; during a test they complete
    // without arming.
    if (hooks_.startupFinished && hooks_.startupFinished()) {
        // Without a startupFinished hook these two detectors are never fed.
        if (fdrCalibration_.feed(key)) {
            used = true;
            if (!s.testRunning.get()) s.fdrCalibrationMode.set(1, 1);
        }
        if (dmmCalibration_.feed(key)) {
            used = true;
            if (!s.testRunning.get()) s.dmmCalibrationMode.set(1, 1);
        }
    }
    if (serviceToggle_.feed(key)) {
        used = true;
        // The debug-output setting and the platform switch are flipped together, so they stay in
        // step.
        const int on = s.debugOutput.get() ? 0 : 1;
        s.debugOutput.set(on, 0);
        plat::DebugOutput::setEnabled(on != 0);
    }
    if (auto entry = keypad_.feed(key); entry && actions_) actions_->act(*entry, keypad_); // never consumes
    // The capture applies its own start-up check, so a combination completed before start-up is
    // not counted as used here.
    if (capture_ && capture_->onKey(key)) used = true;
    if (fdrSave_.feed(key)) {
        used = true;
        toggle(FdrRawDump);
    }
    if (roundedCurves_.feed(key)) {
        used = true;
        toggle(FdrRoundedCurves);
    }
    if (fdrDisplay_.feed(key)) {
        used = true;
        toggle(FdrShowRange);
    }
    if (smcData_.feed(key)) {
        used = true;
        if (hooks_.requestSmcData) hooks_.requestSmcData();
    }
    if (exit_.feed(key)) {
        used = true;
        if (hooks_.exitCommand) hooks_.exitCommand();
    }
    if (debug_.feed(key)) {
        used = true;
        if (hooks_.debugCommand) hooks_.debugCommand();
    }
    if (hooks_.sweepKeys && hooks_.sweepKeys->onKey(key)) used = true;
    return used;
}

/*
 * Turns a completed key combination into a BMP capture. onKey checks the key sequence and the
 * start-up state. requestCapture runs on the calling thread: it stops any earlier worker, builds a
 * unique file name from the title, the wire pair and the local time, and starts the worker.
 * proxyThreadProc then steps the status colour through its stages, checks for the USB folder, asks
 * the grab hook for pixels and writes them. The name passes between the two threads only through
 * name_, under mutex_.
 */
#include "shell/service/ScreenCapture.h"

#include "core/util/AccessCodes.h"
#include "core/util/BmpWriter.h"
#include "core/util/CaptureName.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceClock.h"
#include "platform/base/DeviceFileSystem.h"

#include <utility>

namespace {
constexpr const char* kUsbFolder = "\\USB";
}

ScreenCapture::ScreenCapture(ObservableInt& statusValue)
    : status_(statusValue), keys_(core::access::screenCapture()) {
    status(kIdle);
}

ScreenCapture::~ScreenCapture() { worker_.stop(WorkerThread::kDestructorWaitMs); }

void ScreenCapture::setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

int ScreenCapture::onKey(std::uint32_t keyCode) {
    // Every key goes to the sequence, and only the key that completes it goes further; a missing
    // startupFinished hook counts as finished.
    if (!keys_.feed(keyCode)) return 0;
    if (hooks_.startupFinished && !hooks_.startupFinished()) return 0;
    return requestCapture() ? 1 : 0;
}

std::string ScreenCapture::lastName() const {
    std::lock_guard lock(mutex_);
    return name_;
}

bool ScreenCapture::requestCapture() {
    // A capture still being written ends before the next one is named.
    worker_.stop(kStopMs);
    // Without hooks the name falls back to the title "Start" and the pair (0, 0).
    const std::string title = hooks_.screenTitle ? hooks_.screenTitle() : "Start";
    const auto [wireA, wireB] = hooks_.selectedWires ? hooks_.selectedWires() : std::pair<int, int>{0, 0};
    const plat::SystemTime local = plat::DeviceClock::instance().getLocalTime();
    if (plat::DebugOutput::enabled()) {
        const plat::SystemTime utc = plat::DeviceClock::instance().getSystemTime();
        plat::debugRaw("ScreenCapture:: LOC: %d/%d/%d::%02d:%02d:%02d ; SYS: %d/%d/%d::%02d:%02d:%02d\r\n",
                       local.wMonth, local.wDay, local.wYear, local.wHour, local.wMinute, local.wSecond,
                       utc.wMonth, utc.wDay, utc.wYear, utc.wHour, utc.wMinute, utc.wSecond);
    }
    std::string name = core::captureFileName(
        title, wireA, wireB, {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond});
    // With no device file system the generated name is kept as it is; otherwise uniqueCaptureName
    // probes that file system's exists().
    if (const auto fs = plat::DeviceFileSystem::current())
        name = core::uniqueCaptureName(name, [&fs](const std::string& n) { return fs->exists(n); });
    {
        std::lock_guard lock(mutex_);
        name_ = name;
    }
    // name_ already holds the new name here, so lastName reports it even when the worker refuses
    // to start and false is returned.
    if (!worker_.start(this, 0, kStopMs)) {
        plat::logAlways("ScreenCapture", "the previous capture is still running; no capture");
        return false;
    }
    return true;
}

void ScreenCapture::proxyThreadProc(std::uintptr_t) {
    std::string name;
    {
        std::lock_guard lock(mutex_);
        name = name_; // by value: a later request cannot rename this picture
    }
    status(kStarted);
    const auto fs = plat::DeviceFileSystem::current();
    // No file system counts the same as no USB folder: the no-USB colour is held for kNoUsbHoldMs,
    // or less when a stop is asked, then the status returns to idle.
    if (!fs || !fs->isFolder(kUsbFolder)) {
        status(kNoUsb);
        worker_.shouldStop(kNoUsbHoldMs);
        status(kIdle);
        return;
    }
    status(kUsbPresent);
    if (worker_.shouldStop(kUsbHoldMs)) return status(kIdle);
    status(kIdle); // the title box shows its normal colour in the picture
    if (worker_.shouldStop(kSettleMs)) return status(kIdle);
    std::optional<std::vector<std::uint8_t>> pixels;
    // Without a grab hook, or when the grab times out, pixels stays empty and result keeps
    // OpenFailed, so the failure branch below runs.
    if (hooks_.grab) pixels = hooks_.grab(kGrabTimeoutMs);
    std::filesystem::path host;
    core::BmpWriter::Result result = core::BmpWriter::Result::OpenFailed;
    if (pixels && fs->toHost(name, host).ok()) {
        status(kWriting);
        if (hooks_.beep) hooks_.beep();
        // The stop check polled during the write lets a later request end this one; Stopped then
        // counts as no failure.
        result = core::BmpWriter::write(host, kWidth, kHeight, *pixels, [this] { return worker_.shouldStop(0); });
    }
    if (result != core::BmpWriter::Result::Written && result != core::BmpWriter::Result::Stopped) {
        plat::logAlways("ScreenCapture", "%s", !pixels ? "the screen could not be taken" : "the picture could not be written");
        status(kFailed);
        worker_.shouldStop(kNoUsbHoldMs);
    }
    status(kIdle);
}

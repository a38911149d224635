/*
 * Runs one decoder install on the worker thread. threadMain clears the last error, runs the upload
 * with the stop event as its cancel, records whether it finished, and posts the codes to the
 * window given by setJob. error_ is shared with the UI thread under mutex_, and installed_ is
 * atomic.
 */
#include "screens/system/DecoderLoaderThread.h"

#include "core/boards/pbx/DecoderFile.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Event.h"
#include "platform/base/Messages.h"

DecoderLoaderThread::DecoderLoaderThread(const DecoderUpload::Parts& parts,
                                         const DecoderUpload::Pauses& pauses)
    : parts_(parts), pauses_(pauses) {}

// stop waits up to kDestructorWaitMs; waitDone then waits with no limit, so destruction blocks
// until the body has returned.
DecoderLoaderThread::~DecoderLoaderThread() {
    // The body uses this object's members: it ends before they go.
    stop(kDestructorWaitMs);
    waitDone(plat::kInfinite);
}

void DecoderLoaderThread::setJob(plat::Hwnd window, std::string decoderFile) {
    window_ = window;
    decoderFile_ = std::move(decoderFile);
}

std::string DecoderLoaderThread::errorText() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void DecoderLoaderThread::post(int code) const {
    plat::postMessage(window_, plat::WM_APP_NOTIFY, static_cast<plat::WParam>(code), 0);
}

void DecoderLoaderThread::threadMain(std::uintptr_t) {
    {
        std::lock_guard lock(mutex_);
        error_.clear();
    }
    installed_.store(false);
    DecoderFile probe;
    // The probe only logs the size. A file that fails to open still goes on to the upload, which
    // reports its own error.
    if (probe.open(decoderFile_)) plat::debugRaw("PBX file size = %d\r\n", static_cast<int>(probe.size()));
    DecoderUpload upload(parts_, pauses_);
    const bool done = upload.run(decoderFile_, &stopEvent());
    installed_.store(done);
    if (!done && !upload.error().empty()) {
        const std::string& text = upload.error();
        {
            std::lock_guard lock(mutex_);
            error_ = text;
        }
        // The opening error is kept without a line end; the reading error already ends with one.
        plat::debugRaw("%s%s", text.c_str(), text.ends_with("\r\n") ? "" : "\r\n");
        // kError is posted only when the upload left a text, and it goes before kFailed, so
        // errorText() already holds the text when kError arrives.
        post(kError);
    }
    post(done ? kDone : kFailed);
}

#pragma once
// The installer's worker: sends the decoder file to the PBX board and restarts the board on it, and
// tells the installer's window how it went by posting WM_APP+3 with a code: 3 done, 4 failed or
// stopped, 5 an error whose text errorText() keeps (always followed by 4).

#include "core/boards/pbx/DecoderUpload.h"
#include "core/model/WorkerThread.h"

#include "platform/base/UiBridge.h"

#include <atomic>
#include <mutex>
#include <string>

class DecoderLoaderThread : public WorkerThread {
public:
    static constexpr int kDone = 3;
    static constexpr int kFailed = 4;
    static constexpr int kError = 5;

    DecoderLoaderThread(const DecoderUpload::Parts& parts, const DecoderUpload::Pauses& pauses);
    ~DecoderLoaderThread() override;

    // Before start: the window the codes go to and the decoder file ("\kzo\" or "\windows\" + name).
    void setJob(plat::Hwnd window, std::string decoderFile);
    std::string errorText() const;
    // True once a body's install went through to its end (the board restarted on the new decoder).
    bool installed() const { return installed_.load(); }

    void threadMain(std::uintptr_t arg) override;

private:
    void post(int code) const;

    DecoderUpload::Parts parts_;
    DecoderUpload::Pauses pauses_;
    plat::Hwnd window_ = 0;
    std::string decoderFile_;
    mutable std::mutex mutex_; // guards error_, read by the UI thread
    std::string error_;
    std::atomic<bool> installed_{false};
};

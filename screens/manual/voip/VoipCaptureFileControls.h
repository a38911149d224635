#pragma once
// The VoIP analyzer's capture to a file and its save: Capture queues a capture of the received frames
// (asking first over a capture not yet saved), stops one that runs, and Save To File moves the capture
// file to its save name (a taken name gets a number; a failed move keeps the file to be saved again).
// UI thread only.

#include "voip/VoipCaptureWorker.h"
#include "voip/VoipOptions.h"
#include "voip/VoipTables.h"

#include <cstdint>
#include <filesystem>
#include <string>

class DlgManualVoIPPlus;

class VoipCaptureFileControls {
public:
    VoipCaptureFileControls(DlgManualVoIPPlus& screen, voip::VoipTables& tables, voip::VoipOptions& options,
                            voip::VoipCaptureWorker& capture);

    void onCapture();
    void onSaveToFile();
    // The worker has a capture to save: Save To File becomes enabled, with the frames written unsaved.
    void offerSave(std::uint32_t written);

    // The host folder of capture files (empty: the device's \USB, \CF or \kzo).
    void setCaptureFolder(std::filesystem::path folder) { captureFolder_ = std::move(folder); }
    std::uint32_t unsavedPackets() const { return unsaved_; }
    const std::string& savedPath() const { return savedPath_; }

private:
    DlgManualVoIPPlus& screen_;
    voip::VoipTables& tables_;
    voip::VoipOptions& options_;
    voip::VoipCaptureWorker& capture_;
    std::filesystem::path captureFolder_;
    std::uint32_t unsaved_ = 0;
    std::string savedPath_;
};

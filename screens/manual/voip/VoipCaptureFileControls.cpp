/*
 * Drives capture to a file from the UI thread. onCapture queues or stops a capture through flags
 * in the shared options, offerSave records how many frames are waiting unsaved, and onSaveToFile
 * moves the worker's capture file to its save name and shows the outcome. The unsaved count makes
 * a new capture ask first whether to save or abandon.
 */
#include "screens/manual/voip/VoipCaptureFileControls.h"

#include "screens/manual/voip/DlgManualVoIPPlus.h"
#include "voip/CaptureFileSave.h"

namespace {
using T = VoipTemplates;
} // namespace

VoipCaptureFileControls::VoipCaptureFileControls(DlgManualVoIPPlus& screen, voip::VoipTables& tables,
                                                 voip::VoipOptions& options, voip::VoipCaptureWorker& capture)
    : screen_(screen), tables_(tables), options_(options), capture_(capture) {}

void VoipCaptureFileControls::onCapture() {
    if (screen_.listening()) {
        screen_.tell("Cannot Capture Data while Listening.");
        return;
    }
    // Capture only works while receiving; otherwise the click does nothing.
    if (!options_.receiving) return;
    // A click during a capture asks for it to stop and clears both capturing and queued at once,
    // so the controls show idle straight away.
    if (options_.capturing) {
        options_.captureStopRequested = true;
        options_.capturing = options_.captureQueued = false;
        screen_.updateControls(); // Load File ("Stop File" in a replay) is back
        return;
    }
    // A capture that is queued but not yet running ignores further clicks.
    if (options_.captureQueued) return;
    if (unsaved_ > 0) {
        // An answer of 1 is taken as Yes: the earlier capture is saved and no new one is queued.
        // Any other answer drops the unsaved count and starts afresh.
        if (screen_.ask("Captured Data Not Saved. Select Yes to Save. No to abandon and Restart.") == 1) {
            onSaveToFile();
            return;
        }
        unsaved_ = 0;
    }
    screen_.setControlText(T::kCapturedLabelId, "Packets Captured");
    screen_.setControlText(T::kCapturedId, ": 0");
    screen_.setControlText(T::kSavedNameId, "");
    screen_.setControlText(T::kCaptureId, "Queued");
    screen_.enable(T::kSaveToFileId, false);
    screen_.enable(T::kTargetId, false);
    screen_.enable(T::kSaveCaptionId, false);
    // The tables' save state and written count start from zero under their lock, so the new
    // capture does not show the last one's numbers.
    tables_.write([](voip::VoipTables& t) {
        t.captureSave = voip::VoipTables::CaptureSave::None;
        t.packetsWritten = 0;
    });
    // An empty folder leaves the worker's capture folder as it was.
    if (!captureFolder_.empty()) capture_.setCaptureFolder(captureFolder_);
    options_.captureStopRequested = options_.capturing = false;
    // The capture is only queued here; capturing stays false.
    options_.captureQueued = true;
    screen_.updateControls();
}

void VoipCaptureFileControls::onSaveToFile() {
    screen_.setControlText(T::kCaptureId, "Capture");
    screen_.enable(T::kSaveToFileId, false);
    screen_.enable(T::kTargetId, false);
    screen_.enable(T::kSaveCaptionId, false);
    // The move uses the save name as a host path, while the label shows the device form.
    const std::string target = screen_.deviceToHost(capture_.saveName());
    const voip::CaptureFileSave result = voip::CaptureFileSave::move(capture_.captureFile(), target);
    if (!result.saved) {
        // Nothing is lost: the capture stays in its file and can be saved again.
        screen_.setControlText(T::kCapturedLabelId, "PCAP File Not Saved");
        screen_.setControlText(T::kSavedNameId, result.message);
        screen_.enable(T::kSaveToFileId, true);
        screen_.enable(T::kSaveCaptionId, true);
        screen_.updateControls();
        return;
    }
    savedPath_ = result.savedAs.string();
    std::string shown = capture_.saveName();
    // When the move ended under another name, the shown path keeps its folder and takes the new
    // file name. For example, "\USB\a.pcap" saved as ".../b.pcap" is shown as "\USB\b.pcap". With
    // no separator, the whole name is replaced.
    if (result.savedAs.filename() != std::filesystem::path(target).filename()) {
        const std::size_t at = shown.find_last_of("\\/");
        shown = shown.substr(0, at == std::string::npos ? 0 : at + 1) + result.savedAs.filename().string();
    }
    screen_.setControlText(T::kCapturedLabelId, "PCAP File Saved");
    screen_.setControlText(T::kSavedNameId, shown);
    // With nothing unsaved, the next Capture starts without asking.
    unsaved_ = 0;
    tables_.write([](voip::VoipTables& t) { t.captureSave = voip::VoipTables::CaptureSave::None; });
    screen_.updateControls();
}

void VoipCaptureFileControls::offerSave(std::uint32_t written) {
    screen_.enable(T::kSaveToFileId, true);
    screen_.enable(T::kSaveCaptionId, true);
    // This count is what onCapture asks about before a new capture.
    unsaved_ = written;
    screen_.updateControls();
}

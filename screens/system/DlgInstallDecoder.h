#pragma once
// "Installing Phone System Decoder": uploads a phone system's decoder file to the PBX board on its
// loader worker and follows the upload on a progress bar. Closes with 1 when the board runs the new
// decoder, with 2 when the upload was cancelled, failed or reported an error; a failure says so in one
// message box (the error's text, or the phone system named as not installed). Only Cancel ends it
// early: OK (Enter) and the keys the install holds back leave a note that it is to be waited for.
// Given the boards' park and restore, it shows from the park to the end of the restore, each waited
// for in a loop that paints (BoardWorkWait). The program's end cuts an install under way, with a line in
// the log.

#include "resources/dialogs/system/SystemTemplates.h"
#include "screens/system/DecoderChoice.h"
#include "screens/system/DecoderLoaderThread.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include "core/boards/pbx/DecoderUpload.h"
#include "core/model/Observer.h"

#include "platform/gui/ProgressBar.h"
#include "platform/gui/StaticControl.h"

#include <cstdint>
#include <functional>
#include <string>

class Device;
class PbxFileUpload;

class DlgInstallDecoder : public DlgPopup, public Observer {
public:
    static constexpr int kTemplateId = SystemTemplates::kInstallDecoder;
    static constexpr int kTextId = SystemTemplates::kInstallDecoderTextId;
    static constexpr int kProgressId = SystemTemplates::kInstallDecoderProgressId;
    static constexpr int kNoteId = SystemTemplates::kInstallDecoderNoteId;
    static constexpr const char* kWaitText = "Wait for the install to end.";
    static constexpr std::int32_t kUploadEvent = 53;
    // The bar runs 0..165 and starts at 5; block b shows as b + 5 up to block 160.
    static constexpr int kProgressMax = 165;
    static constexpr int kProgressStart = 5;
    static constexpr int kProgressBlocks = 161;
    static constexpr std::uint32_t kStopWaitMs = 3000;

    // Board work waited for before the upload and after it (whatever its end), with the cancel object.
    using BoardWork = std::function<void(plat::Event* cancel)>;

    DlgInstallDecoder(DecoderChoice choice, Device& device, const DecoderUpload::Pauses& pauses,
                      plat::Window* parent, BoardWork park = {}, BoardWork restore = {});
    ~DlgInstallDecoder() override;

    // "<name> was not installed."
    static std::string notInstalledText(const std::string& name);

    bool onInitDialog() override;
    // The install goes on: only Cancel ends it early.
    void onOK() override;
    void onCancel() override;
    // A close asked from outside (the main window's pending action) is refused like a key: the install
    // is never cut short but by Cancel, and the action goes once the installer has closed.
    void endDialog(int result) override;
    // Start is held back like every key the install refuses.
    bool consumesKey(int keyCode, int flag) override;
    // A key or tap refused while the install runs: the note says to wait.
    void refuse();
    // A tap on the screen under the installer.
    void onTapRefused() override { refuse(); }
    void detachHooks() override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    // Event 53: the upload's acknowledged block moves the bar.
    void update(std::int32_t eventId) override;

    const DecoderChoice& choice() const { return choice_; }
    DecoderLoaderThread& loader() { return loader_; }
    plat::ProgressBar& progressBar() { return progress_; }

private:
    static constexpr int kParkNow = 100; // WM_APP+3 to itself: the park, once the dialog shows

    void startLoader();
    void onLoaderCode(int code);
    void showError();
    void showMessage(const std::string& text);
    // The install's end: the boards put back, then the dialog closes.
    void finish(int result);
    void close(int result);

    DecoderChoice choice_;
    PbxFileUpload& upload_;
    DecoderLoaderThread loader_;
    GreenButton cancel_;
    plat::StaticControl text_;
    plat::ProgressBar progress_;
    BoardWork park_;
    BoardWork restore_;
    bool attached_ = false;
    bool begun_ = false; // shown: the park or the upload under way until the install ends
    bool parking_ = false;
    bool cancelledWhileParking_ = false;
    bool finishing_ = false;
    bool reporting_ = false; // the error box is open
    bool errorShown_ = false;
    int closeAfterReport_ = 0;
};

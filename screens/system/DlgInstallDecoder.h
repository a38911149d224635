#pragma once
// "Installing Phone System Decoder": uploads a phone system's decoder file to the PBX board on its
// loader worker and follows the upload on a progress bar. Closes with 1 when the board runs the new
// decoder, with 2 when the upload failed, was cancelled or reported an error (shown in one message box).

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

class Device;
class PbxFileUpload;

class DlgInstallDecoder : public DlgPopup, public Observer {
public:
    static constexpr int kTemplateId = SystemTemplates::kInstallDecoder;
    static constexpr int kTextId = SystemTemplates::kInstallDecoderTextId;
    static constexpr int kProgressId = SystemTemplates::kInstallDecoderProgressId;
    static constexpr std::int32_t kUploadEvent = 53;
    // The bar runs 0..165 and starts at 5; block b shows as b + 5 up to block 160.
    static constexpr int kProgressMax = 165;
    static constexpr int kProgressStart = 5;
    static constexpr int kProgressBlocks = 161;
    static constexpr std::uint32_t kStopWaitMs = 3000;

    DlgInstallDecoder(DecoderChoice choice, Device& device, const DecoderUpload::Pauses& pauses,
                      plat::Window* parent);
    ~DlgInstallDecoder() override;

    bool onInitDialog() override;
    void onCancel() override;
    void detachHooks() override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    // Event 53: the upload's acknowledged block moves the bar.
    void update(std::int32_t eventId) override;

    const DecoderChoice& choice() const { return choice_; }
    DecoderLoaderThread& loader() { return loader_; }
    plat::ProgressBar& progressBar() { return progress_; }

private:
    void onLoaderCode(int code);
    void showError();
    void close(int result);

    DecoderChoice choice_;
    PbxFileUpload& upload_;
    DecoderLoaderThread loader_;
    GreenButton cancel_;
    plat::StaticControl text_;
    plat::ProgressBar progress_;
    bool attached_ = false;
    bool reporting_ = false; // the error box is open
    int closeAfterReport_ = 0;
};

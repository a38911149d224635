#include "screens/system/DlgInstallDecoder.h"

#include "resources/dialogs/system/SystemTemplates.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessageOK.h"

#include "core/boards/pbx/PbxFileUpload.h"
#include "core/startup/Device.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Messages.h"
#include "platform/gui/GuiMessages.h"

namespace {

DecoderUpload::Parts partsOf(Device& d) {
    return {d.pbxFileUpload, d.pbxReset, d.phoneSystems, d.pbxAudioMode, d.pbxChannels};
}

} // namespace

DlgInstallDecoder::DlgInstallDecoder(DecoderChoice choice, Device& device,
                                     const DecoderUpload::Pauses& pauses, plat::Window* parent)
    : DlgPopup(kTemplateId, parent), choice_(std::move(choice)), upload_(device.pbxFileUpload),
      loader_(partsOf(device), pauses) {
    SystemTemplates::registerAll();
}

DlgInstallDecoder::~DlgInstallDecoder() {
    detachHooks();
    loader_.stop(kStopWaitMs);
}

bool DlgInstallDecoder::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachControl(text_, kTextId);
    attachControl(progress_, kProgressId);
    setTitle("Installing Phone System Decoder");
    setControlFont(kTextId, AppFonts::tahoma12Bold(), true);
    centreOnScreen(false);
    loader_.setJob(hwnd(), choice_.decoderFile);
    upload_.attach(this, kUploadEvent, 1);
    attached_ = true;
    progress_.setRange(0, kProgressMax);
    progress_.setPos(kProgressStart);
    setControlText(kTextId, choice_.name);
    closeAfterReport_ = 0;
    if (!loader_.start(nullptr, 0, kStopWaitMs)) {
        // A loader of an earlier run that never ended: nothing can be sent beside it.
        plat::logAlways("DlgInstallDecoder", "the decoder loader could not start");
        postMessage(plat::WM_APP_NOTIFY, DecoderLoaderThread::kFailed, 0);
    }
    return true;
}

void DlgInstallDecoder::detachHooks() {
    if (attached_) {
        upload_.detach(this);
        attached_ = false;
    }
    DlgPopup::detachHooks();
}

void DlgInstallDecoder::update(std::int32_t eventId) {
    if (eventId != kUploadEvent || !exists()) return;
    std::uint8_t block = 0, status = 0;
    upload_.getStatus(&block, &status);
    if (block < kProgressBlocks) progress_.setPos(block + kProgressStart);
}

void DlgInstallDecoder::onCancel() {
    loader_.stop(kStopWaitMs);
    close(plat::IDCANCEL);
}

void DlgInstallDecoder::close(int result) {
    if (reporting_) {
        // The error box is still open; the installer goes once it is answered.
        closeAfterReport_ = result;
        return;
    }
    detachHooks();
    endDialog(result);
}

void DlgInstallDecoder::showError() {
    loader_.stop(kStopWaitMs);
    DlgMessageOK box(loader_.errorText(), this);
    reporting_ = true;
    plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                      reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box)));
    reporting_ = false;
    if (closeAfterReport_) close(closeAfterReport_);
}

void DlgInstallDecoder::onLoaderCode(int code) {
    if (ended()) return;
    switch (code) {
    case DecoderLoaderThread::kDone:
        close(plat::IDOK);
        break;
    case DecoderLoaderThread::kFailed:
        close(plat::IDCANCEL);
        break;
    case DecoderLoaderThread::kError:
        if (!reporting_) showError();
        break;
    default:
        break;
    }
}

plat::LResult DlgInstallDecoder::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_APP_NOTIFY) {
        onLoaderCode(static_cast<int>(w));
        return 0;
    }
    return DlgPopup::windowProc(message, w, l);
}

#include "screens/system/DlgInstallDecoder.h"

#include "resources/dialogs/system/SystemTemplates.h"
#include "ui/AppFonts.h"
#include "ui/BoardWorkWait.h"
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
                                     const DecoderUpload::Pauses& pauses, plat::Window* parent,
                                     BoardWork park, BoardWork restore)
    : DlgPopup(kTemplateId, parent), choice_(std::move(choice)), upload_(device.pbxFileUpload),
      loader_(partsOf(device), pauses), park_(std::move(park)), restore_(std::move(restore)) {
    SystemTemplates::registerAll();
}

DlgInstallDecoder::~DlgInstallDecoder() {
    // The program's end (the exit, Power Off) ends the installer's loop without a close: an install that
    // had not ended by itself is cut, and said so before the loader's stop is waited for, which the end's
    // bound may not leave time for.
    loader_.stopEvent().set();
    if (begun_ && !finishing_ && !loader_.installed())
        plat::logAlways("DlgInstallDecoder", "the install was cut by the program's end: %s",
                        notInstalledText(choice_.name).c_str());
    detachHooks();
    loader_.stop(kStopWaitMs);
}

std::string DlgInstallDecoder::notInstalledText(const std::string& name) {
    return name + " was not installed.";
}

bool DlgInstallDecoder::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachControl(text_, kTextId);
    attachControl(progress_, kProgressId);
    setTitle("Installing Phone System Decoder");
    setControlFont(kTextId, AppFonts::tahoma12Bold(), true);
    setControlFont(kNoteId, AppFonts::tahoma10Bold(), true);
    centreOnScreen(false);
    loader_.setJob(hwnd(), choice_.decoderFile);
    upload_.attach(this, kUploadEvent, 1);
    attached_ = true;
    progress_.setRange(0, kProgressMax);
    progress_.setPos(kProgressStart);
    setControlText(kTextId, choice_.name);
    setControlText(kNoteId, "");
    closeAfterReport_ = 0;
    begun_ = true;
    // The park goes once the dialog shows, so the operator sees what the keys wait for.
    if (park_)
        postMessage(plat::WM_APP_NOTIFY, kParkNow, 0);
    else
        startLoader();
    return true;
}

void DlgInstallDecoder::startLoader() {
    if (!loader_.start(nullptr, 0, kStopWaitMs)) {
        // A loader of an earlier run that never ended: nothing can be sent beside it.
        plat::logAlways("DlgInstallDecoder", "the decoder loader could not start");
        postMessage(plat::WM_APP_NOTIFY, DecoderLoaderThread::kFailed, 0);
    }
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

void DlgInstallDecoder::refuse() {
    if (exists() && !ended()) setControlText(kNoteId, kWaitText);
}

void DlgInstallDecoder::onOK() {
    // Enter on the front panel reaches the dialog as OK: an upload half done is no install.
    plat::logAlways("DlgInstallDecoder", "OK refused: the install goes on until it ends or is cancelled");
    refuse();
}

void DlgInstallDecoder::endDialog(int) {
    plat::logAlways("DlgInstallDecoder", "a close from outside refused: the install goes on");
    refuse();
}

bool DlgInstallDecoder::consumesKey(int keyCode, int flag) {
    if (keyCode == kOwnKeyCode) {
        plat::logAlways("DlgInstallDecoder", "Start refused: the install goes on");
        refuse();
    }
    return DlgPopup::consumesKey(keyCode, flag);
}

void DlgInstallDecoder::onCancel() {
    if (finishing_) return; // the boards are being put back: the dialog closes after that
    if (parking_) {
        cancelledWhileParking_ = true; // the park ends first; the boards then go back
        return;
    }
    loader_.stop(kStopWaitMs);
    finish(plat::IDCANCEL);
}

void DlgInstallDecoder::finish(int result) {
    if (finishing_) return;
    finishing_ = true;
    loader_.stop(kStopWaitMs);
    if (restore_) BoardWorkWait::run(restore_);
    close(result);
}

void DlgInstallDecoder::close(int result) {
    if (reporting_) {
        // The message box is still open; the installer goes once it is answered.
        closeAfterReport_ = result;
        return;
    }
    detachHooks();
    DlgPopup::endDialog(result);
}

void DlgInstallDecoder::showMessage(const std::string& text) {
    DlgMessageOK box(text, this);
    reporting_ = true;
    plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                      reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box)));
    reporting_ = false;
}

void DlgInstallDecoder::showError() {
    loader_.stop(kStopWaitMs);
    errorShown_ = true;
    showMessage(loader_.errorText());
    if (closeAfterReport_) {
        const int result = closeAfterReport_;
        closeAfterReport_ = 0;
        finish(result);
    }
}

void DlgInstallDecoder::onLoaderCode(int code) {
    if (ended()) return;
    if (code == kParkNow) {
        parking_ = true;
        BoardWorkWait::run(park_);
        parking_ = false;
        if (cancelledWhileParking_)
            finish(plat::IDCANCEL);
        else
            startLoader();
        return;
    }
    // Cancelled: the loader's own end changes nothing.
    if (finishing_) return;
    switch (code) {
    case DecoderLoaderThread::kDone:
        finish(plat::IDOK);
        break;
    case DecoderLoaderThread::kFailed:
        if (reporting_) {
            // The error box is open: the install ends once it is answered.
            closeAfterReport_ = plat::IDCANCEL;
            break;
        }
        // Ended early without the operator's Cancel: said on the screen, never taken for done.
        if (!errorShown_) {
            plat::logAlways("DlgInstallDecoder", "the install of %s ended early", choice_.name.c_str());
            showMessage(notInstalledText(choice_.name));
        }
        finish(plat::IDCANCEL);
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

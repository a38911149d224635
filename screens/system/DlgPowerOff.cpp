#include "screens/system/DlgPowerOff.h"

#include "ui/AppFonts.h"

#include "core/model/BoardScheduler.h"
#include "core/startup/Device.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SequenceGlobals.h"

#include "platform/gui/GuiMessages.h"

#include <utility>

DlgPowerOff::DlgPowerOff(std::function<void(Clock::time_point yes)> powerOff, plat::Window* parent)
    : DlgPopup(kTemplateId, parent), powerOff_(std::move(powerOff)) {
    SystemTemplates::registerAll();
}

bool DlgPowerOff::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(yes_, plat::IDOK);
    attachOwnerDrawButton(no_, plat::IDCANCEL);
    attachControl(text_, kTextId);
    setControlFont(kTextId, AppFonts::tahoma12Bold(), true);
    centreOnScreen(false);
    return true;
}

void DlgPowerOff::onOK() {
    yesAt_ = Clock::now();
    endDialog(plat::IDOK);
}

int DlgPowerOff::doModal() {
    yesAt_.reset();
    const int result = DlgPopup::doModal();
    // The steps follow the question's close: writing the job and the files takes a while on a busy
    // device, and the question would stay up meanwhile.
    if (result == plat::IDOK && yesAt_ && powerOff_) powerOff_(*yesAt_);
    return result;
}

void DlgPowerOff::powerOffSteps(Clock::time_point yes) {
    // The board work on its way, the switch-off among it, ends within the one bound from Yes, however
    // long the steps before the switch-off take.
    BoardScheduler& boardWork = BoardScheduler::instance();
    boardWork.closeBy(yes + std::chrono::milliseconds(kPowerOffBoundMs));
    // What the screens show goes on the UI thread.
    jobdb::LiveSequence.resetIdentity();
    jobdb::LiveSequence.clear(1);
    jobdb::JobDatabase::instance().close();
    // The files and then the switch-off, in that order (the device goes dark with it), beside the line so
    // that nothing queued keeps them from the SMC, and off the UI thread so that the program's end goes
    // on meanwhile.
    Device& device = Device::instance();
    boardWork.runBeside([&device](plat::Event* cancel) {
        device.balancedPairs.save();
        device.balancedPairs.saveTestTypes();
        // The files took the whole bound: the switch-off still goes out once, without waiting for
        // an answer.
        if (cancel->isSet()) return device.powerOff.execute(0, nullptr);
        return device.powerOff.execute(kPowerOffTries, cancel);
    });
}

#include "screens/system/DlgPowerOff.h"

#include "ui/AppFonts.h"

#include "core/model/BoardScheduler.h"
#include "core/startup/Device.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SequenceGlobals.h"

#include "platform/gui/GuiMessages.h"

#include <utility>

DlgPowerOff::DlgPowerOff(std::function<void()> powerOff, plat::Window* parent)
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
    if (powerOff_) powerOff_();
    endDialog(plat::IDOK);
}

void DlgPowerOff::powerOffSteps() {
    jobdb::LiveSequence.resetIdentity();
    jobdb::LiveSequence.clear(1);
    jobdb::JobDatabase::instance().close();
    Device& device = Device::instance();
    device.balancedPairs.save();
    device.balancedPairs.saveTestTypes();
    // Beside the line of board work, so that nothing queued keeps it from the SMC, and within the one
    // bound from here to the program's end.
    BoardScheduler& boardWork = BoardScheduler::instance();
    boardWork.closeBy(BoardScheduler::Clock::now() + std::chrono::milliseconds(kPowerOffBoundMs));
    boardWork.runBeside(
        [&device](plat::Event* cancel) { return device.powerOff.execute(kPowerOffTries, cancel); });
}

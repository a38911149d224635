#include "screens/system/DlgPowerOff.h"

#include "ui/AppFonts.h"

#include "core/model/BoardScheduler.h"
#include "core/startup/Device.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SequenceGlobals.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Event.h"
#include "platform/base/ProgramEnd.h"
#include "platform/gui/GuiMessages.h"

#include <algorithm>
#include <cstdint>
#include <memory>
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

namespace {

// One file written from memory, or left as it is while the start-up has not read it yet: the memory
// then holds only a device's defaults, and writing it would lose the stored set-up.
bool writeOnceRead(const char* name, bool read, const std::function<int()>& save) {
    if (!read) {
        plat::logAlways("DlgPowerOff", "%s left as it is: the start-up has not read it yet", name);
        return true;
    }
    const bool written = save() != 0;
    plat::logAlways("DlgPowerOff", "%s %s", name, written ? "written" : "NOT written");
    return written;
}

} // namespace

bool DlgPowerOff::writeDeviceFiles() {
    BalancedPairs& store = Device::instance().balancedPairs;
    const bool pairs = writeOnceRead("BPAIRS.DAT", store.pairsRead(), [&store] { return store.save(); });
    const bool types =
        writeOnceRead("TTYPES.DAT", store.typesRead(), [&store] { return store.saveTestTypes(); });
    return pairs && types;
}

void DlgPowerOff::powerOffSteps(Clock::time_point yes, std::function<bool()> writeFiles) {
    // The process ends within the end's bound from Yes, whatever the card or a board still holds.
    plat::ProgramEnd::ask(yes);
    // The board work on its way, the switch-off among it, ends within the one bound from Yes, however
    // long the steps before the switch-off take.
    BoardScheduler& boardWork = BoardScheduler::instance();
    boardWork.closeBy(yes + std::chrono::milliseconds(kPowerOffBoundMs));
    // What the screens show goes on the UI thread.
    jobdb::LiveSequence.resetIdentity();
    jobdb::LiveSequence.clear(1);
    jobdb::JobDatabase::instance().close();
    // The files and the switch-off each beside the line, so that nothing queued keeps them from the card
    // or the SMC, and off the UI thread, so that the program's end goes on meanwhile; the program's end
    // waits for both before anything they use goes. The switch-off follows the files (the device goes
    // dark with it), but no later than their share of the bound: a card that stalls is told in the log,
    // and the switch-off goes.
    auto written = std::make_shared<plat::Event>(plat::Event::Reset::Manual, false);
    boardWork.runBeside([written, yes, writeFiles = std::move(writeFiles)](plat::Event*) {
        const bool ok = writeFiles && writeFiles();
        written->set();
        plat::logAlways(
            "DlgPowerOff", "the device files done %lld ms after Yes%s",
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - yes).count()),
            ok ? "" : ": NOT all written");
        return ok ? 1 : 0;
    });
    Device& device = Device::instance();
    boardWork.runBeside([&device, written, yes](plat::Event* cancel) {
        const auto share = std::chrono::duration_cast<std::chrono::milliseconds>(
            yes + std::chrono::milliseconds(kFilesShareMs) - Clock::now());
        if (!written->wait(static_cast<std::uint32_t>(std::max<std::int64_t>(share.count(), 0))))
            plat::logAlways("DlgPowerOff", "the files are still being written: the switch-off goes");
        const int told = device.powerOff.execute(kPowerOffTries, cancel);
        // The bound taken before the first send (whenever the closing's cancel came): the switch-off
        // still goes out once, without waiting for an answer.
        return device.powerOff.sent() ? told : device.powerOff.execute(0, nullptr);
    });
}

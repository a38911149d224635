/*
 * Builds the callbacks that JobCommands asks its questions through. Each dialog callback captures
 * the main screen by reference and runs its dialog modally through MainScreen::runModal, so the
 * returned Ui must not outlive that screen. The board callbacks call Device singletons directly.
 * Save Data to a Target reads the setup power from the current screen, then hands a stage-copy
 * function to the sequence commands.
 */
#include "shell/JobCommandDialogs.h"

#include "core/startup/Device.h"
#include "jobdb/FixInstaller.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/ManualResults.h"
#include "passes/common/ManualStageCopy.h"
#include "platform/base/Messages.h"
#include "platform/gui/GuiMessages.h"
#include "screens/jobdb/DlgFileBrowser.h"
#include "screens/jobdb/DlgJobNotes.h"
#include "screens/jobdb/DlgTargetMapping.h"
#include "screens/manual/nljd/DlgManualNLJD.h"
#include "shell/MainScreen.h"
#include "shell/SequenceCommandDialogs.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"
#include "voip/PcapFileChoice.h"

#include <array>

namespace {

// The EEPROM device and offset that the Update blanking overwrites. kTries is passed as the tries
// argument of every device call in this file.
constexpr std::uint16_t kEepromOffset = 328;
constexpr std::uint8_t kEepromDevice = 12;
constexpr std::uint32_t kTries = 5;

} // namespace

JobCommands::Ui JobCommandDialogs::make(MainScreen& main) {
    JobCommands::Ui ui;
    // The root and path are written back whatever the result, so a cancelled browse still keeps
    // the root the operator moved to.
    ui.browse = [&main](JobCommands::Mode mode, int& storageRoot, std::string& path) {
        DlgFileBrowser browser(&main, storageRoot, mode);
        const int result = main.runModal(&browser);
        storageRoot = browser.storageRoot();
        path = browser.resultPath();
        return result;
    };
    // The chosen capture file waits for the VoIP analyzer's "Run File".
    ui.loadCapture = [](const std::string& path) {
        // An empty path is refused, and openPcap then shows its error message.
        if (path.empty()) return false;
        voip::PcapFileChoice::instance().choose(path);
        return true;
    };
    ui.message = [&main](const std::string& text) {
        DlgMessageOK box(text, &main);
        main.runModal(&box);
    };
    ui.saveSequencePrompt = [&main] { return SequenceCommandDialogs::savePrompt(main); };
    ui.editNotes = [&main](std::string& note) {
        DlgJobNotes notes(&main, note);
        const int result = main.runModal(&notes);
        // The note changes only on OK, so Cancel leaves the caller's text as it was.
        if (result == plat::IDOK) note = notes.note();
        return result;
    };
    ui.targetMapping = [&main] {
        // With no open job, the dialog is not run and 0 is returned, which counts as Cancel.
        if (!jobdb::JobDatabase::instance().isOpen()) return 0;
        DlgTargetMapping mapping(&main, [&main] { return SequenceCommandDialogs::savePrompt(main); });
        return main.runModal(&mapping);
    };
    ui.screenCommand = [&main](int code) {
        if (main.currentScreen()) main.currentScreen()->sendMessage(plat::WM_APP_SCREEN_CMD, 0, code);
    };
    ui.postCommand = [&main](int id, std::intptr_t lParam) {
        main.postMessage(plat::WM_COMMAND, static_cast<plat::WParam>(id), static_cast<plat::LParam>(lParam));
    };
    ui.invalidateAnalogEeprom = [] {
        // Four 0xFF bytes are written. Success is a return of 1 from the write.
        const std::array<std::uint8_t, 4> blank{0xFF, 0xFF, 0xFF, 0xFF};
        return Device::instance().eeprom.write(kEepromDevice, kEepromOffset, blank.size(), blank.data(), kTries,
                                               nullptr) == 1;
    };
    ui.install = [](const std::string& path, bool& restart) {
        jobdb::FixInstaller installer;
        const int result = installer.run(path);
        restart = installer.needsRestart() != 0;
        return result;
    };
    ui.restartPrompt = [&main] {
        DlgMessage box("The Vorne must be restarted for the update to take effect.\nRestart now?", &main);
        return main.runModal(&box);
    };
    ui.powerOff = [] { Device::instance().power.sendPowerControl(0, kTries, nullptr); };
    ui.rebuildPhoneSystems = [] { Device::instance().phoneSystems.build(); };
    ui.saveToTarget = [&main](int stage, int testKind, const std::string& description) {
        std::uint8_t power = 0;
        // The cast is null for any screen but the manual NLJD one, so the power stays 0 there.
        if (auto* nljd = dynamic_cast<DlgManualNLJD*>(main.currentScreen())) power = nljd->setupPower();
        // The copy captures by value. The sequence commands call it later, on the live sequence
        // they store.
        const auto copy = [stage, testKind, power](jobdb::SequenceResults& live) {
            ManualStageCopy::copy(testKind, stage, jobdb::ManualResults::global(), live, power);
        };
        // Any nonzero result is reported as 1.
        return main.sequenceCommands().saveToTarget(stage, description, copy) != 0 ? 1 : 0;
    };
    return ui;
}

/*
 * Runs the device's start-up on the start-up worker: help files, firmware checks of the SMC,
 * analog and PBX boards, a step group for each board that answered, the steps that always run, the
 * sense-input log, splash files and the application's start. shutDown stops what the start-up
 * began and closes the links. A group is a list of Step (title and callable) that runSteps runs in
 * order; it checks goOn before each step and logs each result. Board calls get kTries and the
 * worker's stop event as their cancel, so a stop ends their waits as well as the sequence.
 */
#include "core/startup/StartupSequence.h"

#include "platform/base/AlsaAudioSink.h"

#include "core/startup/Device.h"
#include "core/startup/FirmwareUpdate.h"
#include "core/startup/StartupThread.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"

#include <vector>

// checkBoards opens smcLink and analogPbxLink, so it runs before every group and alwaysRun.
// startApplication comes last because it marks the worker finished and tells the main window.
void StartupSequence::startUp(StartupThread& worker) {
    // The stored balanced pairs and test types are read afresh below (alwaysRun); until then what the
    // device holds of them is not theirs, and Power Off leaves their files as they are.
    device_.balancedPairs.reset();
    worker.appendLog("Initializing\r\n");
    worker.appendLog("Configuring help files ... ");
    worker.appendLog(moveHelpFiles(worker) ? "OK\r\n" : "Failed\r\n");
    // Each group needs only its own board: a failed step elsewhere leaves it to run.
    const BoardsReady ready = checkBoards(worker);
    if (ready.smc) timeGroup(worker);
    if (ready.analog) hardwareGroup(worker);
    if (ready.pbx) phoneGroup(worker);
    // alwaysRun has no goOn check, so it runs after a skip or a stop too.
    alwaysRun(worker);
    logSenseInputs(worker);
    // The analog board's status request, sent once without waiting.
    device_.statusBlock16.set(0, 90, 1);
    device_.statusBlock16.set(1, 165, 1);
    device_.statusBlock16.query(0, &worker.stopEvent());
    moveSplashFiles(worker);
    startApplication(worker);
}

// Every worker the start-up began is joined before the link it uses closes.
void StartupSequence::shutDown(StartupThread&) {
    // The keep-alive started in alwaysRun is stopped before analogPbxLink closes. The one started
    // in timeGroup, and owed, are stopped before smcLink closes. Each stop is passed 3000 as its
    // wait.
    device_.audioInput.close();
    device_.linkKeepAlive.stop(3000);
    device_.analogPbxLink().close();
    device_.smcKeepAlive.stop(3000);
    device_.owed.stop();
    device_.smcLink().close();
}

bool StartupSequence::goOn(StartupThread& worker) {
    // This is checked before each step, not during one: a step already running finishes, or ends
    // through the stop event passed as its cancel.
    return !worker.abortRequested() && !worker.stopEvent().isSet();
}

bool StartupSequence::runSteps(StartupThread& worker, std::initializer_list<Step> steps) {
    // all = all && ok keeps the first failure while every later step still runs. When a return
    // happens before a step, that step's title is never logged.
    bool all = true;
    for (const Step& step : steps) {
        if (!goOn(worker)) return false;
        worker.appendLog(step.title);
        const bool ok = step.run();
        worker.appendLog(ok ? "OK\r\n" : "Failed\r\n");
        all = all && ok;
    }
    return all;
}

namespace {
// A board's unit serial: 0xFFFFFFFF until the 4 bytes at offset 252 arrived as asked.
template <typename Memory> bool readSerial(Memory& memory, plat::Event* cancel) {
    // The marker is stored first, so a failed read leaves 0xFFFFFFFF rather than an older serial.
    memory.setSerialNumber(0xFFFFFFFFu);
    if (!memory.readBlock(252, 4, StartupSequence::kTries, cancel)) return false;
    memory.setSerialNumber(memory.serialFromImage());
    return true;
}
} // namespace

bool StartupSequence::timeGroup(StartupThread& worker) {
    plat::Event* cancel = &worker.stopEvent();
    // The SMC keep-alive starts before the first SMC step and runs until shutDown stops it.
    device_.smcKeepAlive.start(nullptr, 0, 0);
    // Each call counts as done when it returns nonzero. The lambdas hold cancel by reference,
    // which stays valid because runSteps calls them before timeGroup returns.
    return runSteps(
        worker,
        {{"Setting system time ... ", [&] { return device_.clock.query(kTries, cancel) != 0; }},
         {"Setting backlight ... ", [&] { return device_.backlight.set(255, kTries, cancel) != 0; }},
         {"Setting audio source ... ", [&] { return device_.audioSource.set(0, kTries, cancel) != 0; }},
         {"Setting volume ... ", [&] { return device_.volume.set(38, kTries, cancel) != 0; }},
         {"Gathering SMC serial numbers ... ", [&] { return readSerial(device_.smcSerials, cancel); }}});
}

bool StartupSequence::hardwareGroup(StartupThread& worker) {
    plat::Event* cancel = &worker.stopEvent();
    // Only setMode's result decides this step; the saveMode calls before and after it are not
    // counted.
    const auto analogAudio = [&] {
        device_.modeSelect.saveMode(2, 0);
        const bool audio = device_.modeSelect.setMode(2, 0, kTries, cancel) != 0;
        device_.modeSelect.saveMode(68, 0);
        return audio;
    };
    // The pair is read when the step runs, after the input-matrix step has written to wirePairs.
    const auto nljd = [&] {
        std::uint8_t primary = 0, secondary = 0;
        device_.wirePairs.getPair(primary, secondary);
        return device_.nljdConfig.write(0, primary, secondary, 0, 0, 10, 1, kTries, cancel) != 0;
    };
    // The three local setters run whatever the write returned; only the write decides the step.
    const auto lineBias = [&] {
        const bool bias = device_.lineBias.write(0, 128, 0, 255, 194, 20, kTries, cancel) != 0;
        device_.lineBias.setMode(1, 1);
        device_.lineBias.setDcLevel(128);
        device_.lineBias.setAcSettings(129, 194);
        return bias;
    };
    return runSteps(
        worker,
        {{"Opening input matrix ...", [&] { return device_.wirePairs.write(0, 0, kTries, cancel) != 0; }},
         {"Configuring analog audio ... ", analogAudio},
         {"Configuring NLJD ... ", nljd},
         {"Configuring line bias ... ", lineBias},
         {"Initializing FDR calibration... ",
          [&] {
              return device_.fdrCalibration.initialize(device_.fdrBlockRead.blockReader(kTries, cancel));
          }},
         {"Gathering AUC numbers ... ", [&] { return gatherAnalogNumbers(worker); }}});
}

namespace {
// A read of the analog board's EEPROM that counts only when the reply names this device, offset and length.
bool readExactly(AnalogEEProm& eeprom, std::uint8_t id, std::uint16_t offset, std::uint16_t length,
                 std::uint8_t* out, plat::Event* cancel) {
    // A read that returns true may still hold another reply. Comparing the last reply's device,
    // offset and length refuses such a reply, and only then is the window copied into out; the
    // copied device id is dropped.
    if (!eeprom.read(id, offset, length, StartupSequence::kTries, cancel)) return false;
    std::uint8_t gotId = 0;
    std::uint16_t gotOffset = 0, gotLength = 0;
    eeprom.getLastReply(gotId, gotOffset, gotLength);
    if (gotId != id || gotOffset != offset || gotLength != length) return false;
    std::uint8_t copiedId = 0;
    return eeprom.copyWindow(copiedId, offset, length, out);
}

bool readAnalogSerial(AnalogEEProm& eeprom, std::uint8_t id, plat::Event* cancel) {
    eeprom.saveSNUM(id, AnalogEEProm::kNoSerial);
    std::uint8_t b[4] = {};
    if (!readExactly(eeprom, id, AnalogEEProm::kSerialOffset, 4, b, cancel)) return false;
    // The bytes are big-endian: 00 01 02 03 gives 0x00010203.
    eeprom.saveSNUM(id,
                    std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3]);
    return true;
}
} // namespace

bool StartupSequence::gatherAnalogNumbers(StartupThread& worker) {
    plat::Event* cancel = &worker.stopEvent();
    AnalogEEProm& eeprom = device_.eeprom;
    // Each read stands alone: one that fails leaves the others to run, and the step is "OK" only when
    // all of them succeeded.
    bool all = readAnalogSerial(eeprom, 0, cancel);
    if (!goOn(worker)) return false;
    // The read comes first in the &&, so it runs even once all is false; all && read would skip
    // every read after the first failure.
    all = readAnalogSerial(eeprom, 2, cancel) && all;
    if (!goOn(worker)) return false;
    device_.wirePairs.setLimits(11, 11);
    // '?' stands until the exact read succeeds, so a failed read leaves the id unknown.
    eeprom.saveHWID(AnalogEEProm::kHwidDevice, '?', '?', '?', '?');
    std::uint8_t id[4] = {};
    if (readExactly(eeprom, AnalogEEProm::kHwidDevice, AnalogEEProm::kHwidOffset, 4, id, cancel)) {
        eeprom.saveHWID(AnalogEEProm::kHwidDevice, id[0], id[1], id[2], id[3]);
        device_.wirePairs.applyHardwareVersion(AnalogEEProm::versionLetter(id[0], id[1], id[2], id[3]));
    } else {
        all = false;
        device_.wirePairs.applyHardwareVersion('?'); // the id stays unknown: no reference leads
    }
    if (!goOn(worker)) return false;
    // Device 2's header is cleared before its read and saved only from an exact reply, so a failed
    // read leaves it cleared.
    eeprom.clearHEADER(2);
    std::uint8_t header[AnalogEEProm::kHeaderSize] = {};
    if (readExactly(eeprom, 2, 0, AnalogEEProm::kHeaderSize, header, cancel))
        eeprom.saveHEADER(2, sizeof header, header);
    else
        all = false;
    // Each serial read comes after a goOn check, so a skip ends the gathering between reads and
    // the step returns false.
    for (std::uint8_t device : {6, 8, 10, 12, 14}) {
        if (!goOn(worker)) return false;
        all = readAnalogSerial(eeprom, device, cancel) && all;
    }
    return all;
}

bool StartupSequence::phoneGroup(StartupThread& worker) {
    plat::Event* cancel = &worker.stopEvent();
    // This group runs only when the PBX board passed its check and answered. Its last step reads
    // the unit serial the same way as the SMC group does.
    return runSteps(
        worker, {{"Checking installed phone system ... ",
                  [&] { return device_.phoneSystems.query(kTries, cancel) != 0; }},
                 {"Getting phone system settings ... ",
                  [&] { return device_.pbxChannels.query(kTries, cancel) != 0; }},
                 {"Configuring phone system audio ... ",
                  [&] { return device_.pbxAudioMode.query(kTries, cancel) != 0; }},
                 {"Gathering PBX serial numbers ...", [&] { return readSerial(device_.pbxInfo, cancel); }}});
}

void StartupSequence::logSenseInputs(StartupThread& worker) {
    const AnalogByteBlock& sense = device_.senseLines;
    // Logs what senseLines and senseInputs hold at this point, after the groups and alwaysRun.
    // Current Sense is printed as two hex digits, the others as decimals.
    worker.appendLogf("Line Plug detect ... %d\r\n", sense.get(2));
    worker.appendLogf("Phone Plug detect ... %d\r\n", sense.get(3));
    worker.appendLogf("Current Sense ... 0x%02x\r\n", sense.get(8));
    worker.appendLogf("Black Sense ... %d\r\n", sense.get(4));
    worker.appendLogf("Red Sense ... %d\r\n", sense.get(5));
    worker.appendLogf("Green Sense ... %d\r\n", sense.get(6));
    worker.appendLogf("Microphone Sense ... %d\r\n", device_.senseInputs.value(SenseInputs::kMicrophone));
    worker.appendLogf("Headphone Sense ... %d\r\n", device_.senseInputs.value(SenseInputs::kHeadphone));
}

StartupSequence::BoardsReady StartupSequence::checkBoards(StartupThread& worker) {
    // One FirmwareUpdate serves all three boards. setCancel gives each target the worker's stop
    // event, so its waits end on a stop.
    FirmwareUpdate updater(worker);
    for (UpdateTarget* t :
         {static_cast<UpdateTarget*>(&device_.smcUpdate), static_cast<UpdateTarget*>(&device_.analogUpdate),
          static_cast<UpdateTarget*>(&device_.pbxUpdate)})
        t->setCancel(&worker.stopEvent());

    // A board that did not answer its identification passes its check (the sequence goes on), but its
    // own steps would only wait out their tries one after another: they are left out.
    BoardsReady ready;
    device_.smcLink().open();
    // The value is reset to 0 before any check. A check that starts a flash sets it to 1, so after
    // the checks it shows whether any board was flashed.
    device_.firmwareUpdated.set(0, 1);
    worker.appendLog("Collecting System Component Details...\r\n");
    bool answered = false;
    // checkFirmware returns false only on a stop, so a silent board still returns true here;
    // answered then keeps its group out.
    const bool smc = updater.checkFirmware(device_.smcUpdate, device_.firmwareUpdated, &answered);
    if (smc && answered) requestVersionText(device_.smcUpdate);
    ready.smc = smc && answered;

    // The PBX board runs behind the analog board (its reset line), so it is checked only after the
    // analog board's check succeeded.
    device_.analogPbxLink().open();
    const bool analog = updater.checkFirmware(device_.analogUpdate, device_.firmwareUpdated, &answered);
    // A false here is a stop: the analog and PBX groups stay out, and ready.smc keeps its value.
    if (!analog) return ready;
    if (answered) requestVersionText(device_.analogUpdate);
    ready.analog = answered;
    const bool pbx = updater.checkFirmware(device_.pbxUpdate, device_.firmwareUpdated, &answered);
    if (pbx && answered) requestVersionText(device_.pbxUpdate);
    ready.pbx = pbx && answered;
    return ready;
}

void StartupSequence::requestVersionText(UpdateTarget& target) {
    std::string id, text;
    // A failed identification sends no version request. The text is not kept.
    if (!target.queryId(id)) return;
    if (UpdateTarget::showsBootLoader(id))
        target.versionText(text);
    else
        target.versionTextAlt(text);
}

void StartupSequence::alwaysRun(StartupThread& worker) {
    device_.lineBias.query(0, &worker.stopEvent());
    device_.linkKeepAlive.start(nullptr, 0, 0);
    // Both stored sets are read here whether or not any board answered, replacing the values
    // startUp reset.
    device_.balancedPairs.load();
    device_.balancedPairs.loadTestTypes();
    if (device_.audioInput.open() != 0) plat::debugRaw("Audio input not opened\r\n");
    // The host's speaker plays the line audio where a sound card takes it.
    auto speaker = std::make_shared<plat::AlsaAudioSink>();
    if (speaker->open({plat::AudioFormat::Encoding::Unsigned8, AudioInput::kSampleRate, 1, 300}))
        device_.audioInput.setSpeaker(std::move(speaker));
    else
        plat::debugRaw("No speaker for the line audio (%s)\r\n", speaker->lastError().c_str());
    worker.setConfigured(1);
    // kSettleMs (1000) goes to shouldStop, the call threadMain makes with plat::kInfinite to wait
    // for the stop.
    worker.shouldStop(kSettleMs);
}

bool StartupSequence::moveHelpFiles(StartupThread& worker) {
    const auto fs = plat::DeviceFileSystem::current();
    if (!fs) return false;
    // The copy needs its target folder; a first delivery may come before the folder exists.
    if (!fs->isFolder(kHelpFolder) && !fs->createFolder(kHelpFolder)) return false;
    // The abort flag is checked once per pattern. A listing that fails ends the move as failed.
    for (const char* pattern : {"*.jpg", "*.gif", "*.htm"}) {
        if (worker.abortRequested()) return false;
        std::vector<plat::DeviceEntry> entries;
        if (!fs->list(kKzo, pattern, entries)) return false;
        for (const plat::DeviceEntry& e : entries) {
            if (e.isFolder) continue;
            const std::string from = std::string(kKzo) + e.name;
            const std::string to = std::string(kHelpFolder) + "\\" + e.name;
            // A file is removed only after its copy succeeded. A failed copy is logged and left in
            // place, and the step still returns true.
            if (!fs->copy(from, to, false)) {
                plat::debugRaw("Error moving help file: %s\r\n", from.c_str());
                continue;
            }
            fs->removeFile(from);
        }
    }
    return true;
}

void StartupSequence::moveSplashFiles(StartupThread& worker) {
    const auto fs = plat::DeviceFileSystem::current();
    if (!fs) return;
    struct Splash {
        const char* name;
        const char* updated;
    };
    static const Splash kSplashes[] = {{"initial.bmp", "Splash Screen Initial File Updated\r\n"},
                                       {"load.bmp", "Splash Screen Load File Updated\r\n"},
                                       {"error.bmp", "Splash Screen Error File Updated\r\n"}};
    for (const Splash& s : kSplashes) {
        const std::string from = std::string(kWindowsFolder) + s.name;
        if (!fs->exists(from)) continue;
        worker.appendLogf("Found New Splash Screen File %s\r\n", from.c_str());
        const std::string to = std::string(kKzo) + s.name;
        // removeFile is tried only after a successful copy; the || stops at the first failure.
        if (!fs->copy(from, to, false) || !fs->removeFile(from))
            plat::debugRaw("Error moving Splash Screen file: %s\r\n", from.c_str());
        worker.appendLog(s.updated);
    }
}

void StartupSequence::startApplication(StartupThread& worker) {
    worker.appendLog("Starting application ...\r\n");
    // The flag is set before the message is posted, so a handler of WM_APP_STARTUP that asks the
    // worker finds it finished.
    worker.setFinished(true);
    plat::postMessage(plat::mainWindow(), plat::WM_APP_STARTUP, 0, 0);
}

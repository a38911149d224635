#include "screens/manual/voip/DlgManualVoIP.h"

#include "core/model/ActiveTestKind.h"
#include "core/startup/Device.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"
#include "ui/AppFonts.h"
#include "ui/ShellValues.h"

#include <cerrno>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

DlgManualVoIP::DlgManualVoIP(plat::Window* parent) : DlgManual(kDialogId, parent) {
    VoipTemplates::registerAll();
}

DlgManualVoIP::~DlgManualVoIP() {
    clearPostWhenFinished();
    stopWorker();
}

bool DlgManualVoIP::onInitDialog() {
    DlgManual::onInitDialog();
    for (int id :
         {VoipTemplates::kLauncherText1Id, VoipTemplates::kLauncherText2Id, VoipTemplates::kLauncherText3Id})
        setControlFont(id, AppFonts::tahoma12(), false);
    Device::instance().wirePairs.setPairMode(0, 1);
    return true;
}

void DlgManualVoIP::reset() {
    DlgManual::reset();
    Device::instance().wirePairs.setPairMode(0, 1);
    ActiveTestKind.set(kTestKind, 1);
    plat::logAlways("DlgManualVoIP", "shown\r\n");
}

bool DlgManualVoIP::runAndWait(const std::string& hostPath) {
    char* const argv[] = {const_cast<char*>(hostPath.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, hostPath.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        plat::logAlways("DlgManualVoIP", "Error during CreateProcess: %08X\r\n", static_cast<unsigned>(rc));
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

void DlgManualVoIP::start() {
    prepareRun();
    if (!launchWorker(*this)) return;
    DlgManual::start();
    // From the screen's request queue: a silent board holds the set-up, not the screen.
    boardRequests().postEach(
        {{BoardLines::kSmc,
          [](plat::Event* cancel) { return Device::instance().audioSource.set(0, kBoardTries, cancel); }},
         {BoardLines::kAnalog, [](plat::Event* cancel) {
              Device& d = Device::instance();
              std::uint8_t mode = 0, level = 0;
              d.modeSelect.getMode(mode, level);
              const int front = d.modeSelect.setMode(static_cast<std::uint8_t>(mode | kInputPath), level,
                                                     kBoardTries, cancel);
              const int bias = d.lineBias.writeOff(cancel);
              return front == 1 && bias == 1 ? 1 : 0;
          }}});
    displayModeValue().set(displayOption(), 1);
    ActiveTestKind.set(kTestKind, 1);

    // The program must be a file that may be run: a folder of that name is not the program.
    auto fs = plat::DeviceFileSystem::current();
    std::filesystem::path host;
    std::error_code ec;
    if (!fs || !fs->toHost(kProgram, host).ok() || !std::filesystem::is_regular_file(host, ec) ||
        ::access(host.c_str(), X_OK) != 0)
        return; // nothing launched: the worker's end-of-run message brings the screen back to Idle
    // The operator works in the program meanwhile: the screen waits on the UI thread, as the device does.
    runAndWait(host.string());
    // Every registry write is already stored with a full sync: nothing is left to flush.
    stop();
}

void DlgManualVoIP::stop() {
    stopWorker();
    DlgManual::stop();
}

void DlgManualVoIP::proxyThreadProc(std::uintptr_t run) {
    postRunFinished(run);
}

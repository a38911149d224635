#include "core/startup/StartupSequence.h"

#include "core/startup/StartupThread.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"

#include <vector>

std::shared_ptr<StartupSequence> StartupSequence::shared() {
    static const std::shared_ptr<StartupSequence> sequence = std::make_shared<StartupSequence>();
    return sequence;
}

void StartupSequence::startUp(StartupThread& worker) {
    worker.appendLog("Initializing\r\n");
    worker.appendLog("Configuring help files ... ");
    worker.appendLog(moveHelpFiles(worker) ? "OK\r\n" : "Failed\r\n");
    moveSplashFiles(worker);
    startApplication(worker);
}

void StartupSequence::shutDown(StartupThread&) {}

bool StartupSequence::moveHelpFiles(StartupThread& worker) {
    const auto fs = plat::DeviceFileSystem::current();
    if (!fs) return false;
    // The copy needs its target folder; a first delivery may come before the folder exists.
    if (!fs->isFolder(kHelpFolder) && !fs->createFolder(kHelpFolder)) return false;
    for (const char* pattern : {"*.jpg", "*.gif", "*.htm"}) {
        if (worker.abortRequested()) return false;
        std::vector<plat::DeviceEntry> entries;
        if (!fs->list(kKzo, pattern, entries)) return false;
        for (const plat::DeviceEntry& e : entries) {
            if (e.isFolder) continue;
            const std::string from = std::string(kKzo) + e.name;
            const std::string to = std::string(kHelpFolder) + "\\" + e.name;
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
        if (!fs->copy(from, to, false) || !fs->removeFile(from))
            plat::debugRaw("Error moving Splash Screen file: %s\r\n", from.c_str());
        worker.appendLog(s.updated);
    }
}

void StartupSequence::startApplication(StartupThread& worker) {
    worker.appendLog("Starting application ...\r\n");
    worker.setFinished(true);
    plat::postMessage(plat::mainWindow(), plat::WM_APP_STARTUP, 0, 0);
}

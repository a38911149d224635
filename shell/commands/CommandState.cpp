/*
 * Reads the shell settings, the job database, the current target, the live sequence, the active
 * test kind and the screen layout once into a CommandState, so every rule checked against it sees
 * the same moment.
 */
#include "shell/commands/CommandState.h"

#include "ui/ScreenLayout.h"
#include "ui/ShellSettings.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/CurrentTarget.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/DeviceFileSystem.h"

namespace {

bool isFile(const plat::DeviceFileSystem& fs, const std::string& path) {
    return !path.empty() && fs.exists(path) && !fs.isFolder(path);
}

} // namespace

CommandState CommandState::current() {
    const ShellSettings& s = ShellSettings::instance();
    CommandState state;
    state.testRunning = s.testRunning.get() != 0;
    state.jobOpen = jobdb::JobDatabase::instance().isOpen();
    state.targetSelected = CurrentTarget::instance().get() != nullptr;
    state.sequenceId = jobdb::LiveSequence.getSequenceId();
    state.testKind = ActiveTestKind.get();
    state.layout = static_cast<int>(ScreenLayout::instance().getLayout());
    // Without a device file system, helpExists keeps its default of false. isFile also rejects an
    // empty path and a folder.
    if (const auto fs = plat::DeviceFileSystem::current())
        state.helpExists = isFile(*fs, s.helpContents.get()) || isFile(*fs, s.helpPage.get());
    return state;
}

/*
 * Carries out the job and file commands. Each handler checks its guards first, in a fixed order: a
 * running test, the storage medium, the save-sequence prompt, and whether the Ui function it needs
 * is present. Only then does it ask the operator, run the job database operation and report a
 * failure through tell. A missing Ui function makes the command do nothing. storageRoots_ refers
 * to the owner's array, so the root a browse leaves behind carries over to the next command.
 */
#include "shell/JobCommands.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/CurrentTarget.h"
#include "core/model/JobTreeNode.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/LoadJobNoteOp.h"
#include "jobdb/SaveJobNoteOp.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Registry.h"
#include "platform/base/Utf16.h"
#include "ui/ShellSettings.h"

#include <utility>

namespace {

// Indices into storageRoots_. Job files and capture files share the first entry, and updates use
// the second.
constexpr int kJobRoot = 0;
constexpr int kUpdateRoot = 1;

// The device paths of the full installation package on either medium (any spelling).
bool isFullInstall(const std::string& path) {
    // Only the package name directly under "\USB\" or "\CF\" matches. The same file in a subfolder
    // does not.
    for (const char* root : {"\\USB\\", "\\CF\\"})
        if (plat::DeviceFileSystem::sameName(path, std::string(root) + JobCommands::kFullInstallName)) return true;
    return false;
}

} // namespace

// The roots are held by reference, so the array must outlive this object.
JobCommands::JobCommands(Ui ui, std::array<int, 2>& storageRoots) : ui_(std::move(ui)), storageRoots_(storageRoots) {}

bool JobCommands::testRunning() const { return ShellSettings::instance().testRunning.get() != 0; }

bool JobCommands::jobOpen() const { return jobdb::JobDatabase::instance().isOpen(); }

// Without a message function, failures pass silently.
void JobCommands::tell(const std::string& text) {
    if (ui_.message) ui_.message(text);
}

bool JobCommands::storagePresent() {
    const auto device = plat::DeviceFileSystem::current();
    // When there is no current file system, no medium counts as present.
    return device && (device->isFolder("\\CF") || device->isFolder("\\USB"));
}

bool JobCommands::storageOrMessage() {
    if (storagePresent()) return true;
    tell("No storage medium.");
    return false;
}

bool JobCommands::sequencePrompt() {
    const jobdb::SequenceResults& live = jobdb::LiveSequence;
    // With no target or nothing unsaved, the command goes on without asking. Otherwise only an
    // answer of 1 goes on, and a missing prompt counts as Cancel.
    if (live.getTarget() == nullptr || !live.isUnsaved()) return true;
    return ui_.saveSequencePrompt && ui_.saveSequencePrompt() == 1;
}

std::string JobCommands::shellAccessCode() {
    const auto registry = plat::Registry::current();
    plat::RegValue value;
    // A missing registry or a failed query gives an empty code, which jobNotes never matches.
    if (!registry ||
        registry->queryValue(plat::HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "ShellAccessCode", value) != 0)
        return {};
    return plat::Utf16::fromBytes(value.data.data(), value.data.size());
}

std::string JobCommands::targetDataDescription(int testKind) {
    // Kind 7 and any kind above 8 give an empty description, and saveToTarget then stops without a
    // message. Kind 4 has a description but is refused later.
    switch (testKind) {
    case 1: return "NLJD test data";
    case 2: return "RF Spectrum test data";
    case 3: return "RF Detect test data";
    case 4: return "RF Antenna test data";
    case 5: return "FDR test data";
    case 6: return "DMM test data";
    case 8: return "Audio test data";
    default: return {};
    }
}

bool JobCommands::manualDataCommandAllowed() const {
    if (testRunning() || !jobOpen()) return false;
    switch (ActiveTestKind.get()) {
    // Kind 4 is excluded here, while 10 is allowed even though it has no target description.
    case 1: case 2: case 3: case 5: case 6: case 8: case 10: return true;
    default: return false;
    }
}

void JobCommands::bindTo(CommandRouter& router) {
    for (int id : {kNewJob, kOpenJob, kCloseJob, kExportJob, kJobNotes, kUpdate, kTargetMapping, kSaveData,
                   kRecallData, kOpenPcap})
        router.bind(id, [this, id] { dispatch(id); });
    // This assumes the stage ids are consecutive, from kSaveToOnHook to kSaveToEndOfLine.
    for (int id = kSaveToOnHook; id <= kSaveToEndOfLine; ++id)
        router.bind(id, [this, id] { dispatch(id); });
}

bool JobCommands::dispatch(int id) {
    switch (id) {
    case kNewJob: newJob(); return true;
    case kOpenJob: openJob(); return true;
    case kCloseJob: closeJob(); return true;
    case kExportJob: exportJob(); return true;
    case kJobNotes: jobNotes(); return true;
    case kTargetMapping: targetMapping(); return true;
    case kSaveData: saveData(); return true;
    case kRecallData: recallData(); return true;
    case kUpdate: update(); return true;
    case kOpenPcap: openPcap(); return true;
    default:
        if (id >= kSaveToOnHook && id <= kSaveToEndOfLine) {
            // The stage is counted from 0. For example, kSaveToOnHook + 2 gives stage 2.
            saveToTarget(id - kSaveToOnHook);
            return true;
        }
        return false;
    }
}

void JobCommands::newJob() {
    // The storage check comes before the prompt, so "No storage medium." shows without asking to
    // save first. Only a browse result of 1 goes on.
    if (!storageOrMessage() || !sequencePrompt() || !ui_.browse) return;
    std::string path;
    if (ui_.browse(Mode::NewJob, storageRoots_[kJobRoot], path) != 1) return;
    // Export calls the same create with 1 as the second argument instead of 0.
    if (jobdb::JobDatabase::instance().create(path, 0) != 1) tell("Error creating job database.");
}

void JobCommands::openJob() {
    if (testRunning() || !storageOrMessage() || !sequencePrompt() || !ui_.browse) return;
    std::string path;
    if (ui_.browse(Mode::OpenJob, storageRoots_[kJobRoot], path) != 1) return;
    if (jobdb::JobDatabase::instance().open(path, 0, 0) != 1) tell("Error opening job database.");
}

void JobCommands::exportJob() {
    if (testRunning() || !storageOrMessage() || !ui_.browse) return;
    std::string path;
    if (ui_.browse(Mode::NewJob, storageRoots_[kJobRoot], path) != 1) return;
    if (jobdb::JobDatabase::instance().create(path, 1) != 1) tell("Error creating job database.");
}

void JobCommands::closeJob() {
    // The job closes only after the save-sequence prompt lets the command go on.
    if (testRunning() || !jobOpen() || !sequencePrompt()) return;
    jobdb::JobDatabase::instance().close();
}

void JobCommands::jobNotes() {
    if (testRunning() || !jobOpen()) return;
    std::string note;
    jobdb::LoadJobNoteOp load(note);
    // If the note cannot be read, the dialog never opens.
    if (load.run(jobdb::JobDatabase::instance().getHandle(), 0) != 1) {
        tell("No job to annotate.");
        return;
    }
    // A note that could not be written is not lost: the dialog comes back with it, to try again or
    // to cancel.
    while (ui_.editNotes && ui_.editNotes(note) == 1) {
        const std::string code = shellAccessCode();
        // An empty code is never matched, not even by an empty note.
        if (!code.empty() && note == code) {
            // Leaves to the shell; the code itself is never stored.
            if (ui_.postCommand) ui_.postCommand(cmd::Layout2, cmd::kExitMarker);
            return;
        }
        jobdb::SaveJobNoteOp save(note);
        if (save.run(jobdb::JobDatabase::instance().getHandle(), 1) == 1) return;
        tell(kNoteNotWritten);
    }
}

void JobCommands::targetMapping() {
    if (ui_.targetMapping) ui_.targetMapping();
}

void JobCommands::saveData() {
    if (manualDataCommandAllowed() && ui_.screenCommand) ui_.screenCommand(kScreenSave);
}

void JobCommands::recallData() {
    if (manualDataCommandAllowed() && ui_.screenCommand) ui_.screenCommand(kScreenRecall);
}

void JobCommands::saveToTarget(int stage) {
    // The stage is stored before any check, so even a refused command leaves it set.
    ShellSettings::instance().saveStage.set(stage, 1);
    if (testRunning()) return;
    const int kind = ActiveTestKind.get();
    const std::string description = targetDataDescription(kind);
    if (description.empty()) return;
    if (!jobOpen()) return;
    const JobTreeNode* target = CurrentTarget::instance().get();
    // A row id of 0 is treated as no target.
    if (target == nullptr || target->getRowId() == 0) {
        tell("No open Location / Target.");
        return;
    }
    if (kind == 4) {
        // The antenna levels have no place in a stored sequence stage of their own: nothing is copied.
        tell("RF Antenna test data cannot be saved to a target.");
        return;
    }
    if (ui_.saveToTarget) ui_.saveToTarget(stage, kind, description);
}

void JobCommands::update() {
    if (!storageOrMessage() || !ui_.browse) return;
    std::string path;
    if (ui_.browse(Mode::OpenUpdate, storageRoots_[kUpdateRoot], path) != 1) return;
    // The blanking runs before the installer, its result is ignored, and it stays done even if the
    // install then fails.
    if (isFullInstall(path) && ui_.invalidateAnalogEeprom) ui_.invalidateAnalogEeprom();
    bool restart = false;
    // A missing installer counts as a failed install.
    if (!ui_.install || ui_.install(path, restart) != 1) {
        tell("Error processing update file.");
        return;
    }
    // A restart skips the phone-system rebuild. On a yes, the live sequence is reset and cleared,
    // the job is closed, and the power-off request goes out. On a no, nothing more is done.
    if (restart) {
        if (ui_.restartPrompt && ui_.restartPrompt() == 1) {
            jobdb::LiveSequence.resetIdentity();
            jobdb::LiveSequence.clear(1);
            jobdb::JobDatabase::instance().close();
            if (ui_.powerOff) ui_.powerOff();
        }
        return;
    }
    if (ui_.rebuildPhoneSystems) ui_.rebuildPhoneSystems();
}

void JobCommands::openPcap() {
    if (testRunning() || !storageOrMessage() || !ui_.browse) return;
    std::string path;
    // Capture files are browsed under the job root.
    if (ui_.browse(Mode::OpenPcap, storageRoots_[kJobRoot], path) != 1) return;
    if (!ui_.loadCapture || !ui_.loadCapture(path)) tell("Error opening PCAP file.");
}

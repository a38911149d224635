#pragma once
// The main screen's commands on the job file (New, Open, Export, Close Job, Job Notes, Save and Recall
// Data, Save Data to a Target) and the two other file commands (Update, open a capture file). Each
// handler checks the program state, asks the operator through the Ui functions (file browsers,
// prompts, messages), runs the job operations and reports a failure with its message. The handlers
// and their enabling checks are plain methods, so the menus, the keys and the tests call the same code.
//
// The open job is never replaced or deleted by New Job or Export: JobDatabase::create refuses the open
// job's own file and replaces another file only once the new job is complete, after the operator has
// confirmed the overwrite in the browser.

#include "jobdb/FileBrowserModel.h"
#include "shell/commands/CommandIds.h"
#include "shell/commands/CommandRouter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class JobCommands {
public:
    enum Id : int {
        kNewJob = cmd::NewJob,
        kOpenJob = cmd::OpenJob,
        kCloseJob = cmd::CloseJob,
        kExportJob = cmd::ExportJobTree,
        kJobNotes = cmd::JobNotes,
        kUpdate = cmd::Update,
        kTargetMapping = cmd::TargetMapping,
        kSaveData = cmd::SaveData,
        kSaveToOnHook = cmd::SaveToOnHook, // .. the five stages
        kSaveToEndOfLine = cmd::SaveToEndOfLine,
        kRecallData = cmd::RecallData,
        kOpenPcap = cmd::OpenPcapFile,
    };
    // WM_APP+16 codes of the current screen.
    static constexpr int kScreenSave = 3;
    static constexpr int kScreenRecall = 4;
    // The full installation package that first invalidates the analog board's EEPROM image.
    static constexpr const char* kFullInstallName = "Full_Install_090220_FE.FIX";
    // A job note that the job did not take (a full or read-only medium); the note stays in the dialog.
    static constexpr const char* kNoteNotWritten = "The note could not be written to the job.";

    using Mode = jobdb::FileBrowserModel::Mode;

    // What the commands ask of the screens and the boards. Each function is optional unless a command
    // needs it; a missing prompt counts as Cancel.
    struct Ui {
        // Runs the file browser with the remembered root (changed in place, whatever the result);
        // 1 with the chosen device path.
        std::function<int(Mode mode, int& storageRoot, std::string& path)> browse;
        std::function<void(const std::string& text)> message;
        // The save-sequence prompt ("Save current sequence before taking this action?"); 1 goes on.
        std::function<int()> saveSequencePrompt;
        // The notes dialog on the note; 1 after OK.
        std::function<int(std::string& note)> editNotes;
        std::function<int()> targetMapping;
        // WM_APP+16 (0, code) to the current screen.
        std::function<void(int code)> screenCommand;
        // WM_COMMAND of a menu id with an lParam, posted to the main window.
        std::function<void(int id, std::intptr_t lParam)> postCommand;
        // Update: the EEPROM poke, the installer (1 on success, restart set when needed), the restart
        // prompt, the power-off request, and the phone-system table rebuild.
        std::function<bool()> invalidateAnalogEeprom;
        std::function<int(const std::string& path, bool& restart)> install;
        std::function<int()> restartPrompt;
        std::function<void()> powerOff;
        std::function<void()> rebuildPhoneSystems;
        // The capture store's answer for a chosen file: true when loaded.
        std::function<bool(const std::string& path)> loadCapture;
        // Save Data to a Target: the part of the sequence commands that names and stores the new
        // sequence (0 when the operator cancelled or it failed; the function reports its own failure).
        std::function<int(int stage, int testKind, const std::string& description)> saveToTarget;
    };

    JobCommands(Ui ui, std::array<int, 2>& storageRoots);

    // Runs a command by its menu id; false for an id that is not a job command.
    bool dispatch(int id);
    // Binds every job command to the main window's router (whose rules enable them).
    void bindTo(CommandRouter& router);

    void newJob();
    void openJob();
    void exportJob();
    void closeJob();
    void jobNotes();
    void targetMapping();
    void saveData();
    void recallData();
    void saveToTarget(int stage);
    void update();
    void openPcap();

    // "\CF" or "\USB" present as a folder.
    static bool storagePresent();
    // The description of a test kind's data for Save Data to a Target; empty when the kind has none.
    static std::string targetDataDescription(int testKind);
    // The access code that leaves to the shell: a registry setting, empty (never matched) when unset.
    static std::string shellAccessCode();

private:
    bool testRunning() const;
    bool jobOpen() const;
    bool storageOrMessage();
    bool sequencePrompt();
    void tell(const std::string& text);
    bool manualDataCommandAllowed() const;

    Ui ui_;
    std::array<int, 2>& storageRoots_;
};

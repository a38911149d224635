#pragma once
// The main screen's commands on the live sequence: New, Open, Save, Save as, Close, Notes, Clear, the
// sequence screens' test types, and the two requests of the sequence screens (open a stored sequence
// as the reference, copy the live data into the reference). Like the job commands, each handler checks
// the program state, asks the operator through the Ui functions, runs the sequence operations on the
// open job and reports a failure with its message. An unset Ui function counts as Cancel, so nothing
// is stored or lost on its account.

#include "core/model/ProgressTask.h"
#include "jobdb/SequenceResults.h"
#include "jobdb/SequenceRow.h"
#include "shell/commands/CommandIds.h"
#include "shell/commands/CommandRouter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class SequenceCommands {
public:
    static constexpr const char* kNothingToOpen = "No sequence to open.";
    static constexpr const char* kNoEntries = "No sequence entries.";
    static constexpr const char* kNothingToSaveTo = "No sequence to save to.";
    static constexpr const char* kNoJobToAnnotate = "No job to annotate.";
    static constexpr const char* kNoteNotWritten = "The note could not be written to the job.";
    static constexpr const char* kCopyFailed = "Error copying sequence.";
    static constexpr const char* kNoTarget = "No open Location / Target.";
    static constexpr const char* kNoDataToSave = "No data in job to save.";

    struct Ui {
        std::function<void(const std::string& text)> message;
        // "Save current sequence before taking this action?"; 1 goes on.
        std::function<int()> saveSequencePrompt;
        // Writes the chosen data of the stored sequence (its row id and name) into the job; 1 after it
        // was saved.
        std::function<int(std::int64_t sequenceId, const std::string& name)> saveSequenceData;
        // Names a new sequence among the stored ones; 1 with the name.
        std::function<int(const jobdb::SequenceRowArray& rows, std::string& name)> saveSequenceAs;
        // Chooses a stored sequence; 1 with its id.
        std::function<int(const jobdb::SequenceRowArray& rows, std::int64_t& sequenceId)> openSequence;
        // The sequence notes dialog on the note; 1 after OK.
        std::function<int(std::string& note)> editNotes;
        std::function<int(std::int64_t sequenceId)> clearSequenceData;
        std::function<int(std::int64_t sequenceId)> testTypes;
        // The "Copying Sequence Data" progress dialog; unset, the copy runs without a window.
        std::function<std::unique_ptr<ProgressDialogBase>()> copyDialog;
    };

    explicit SequenceCommands(Ui ui);

    // Binds every sequence command to the main window's router (whose rules enable them).
    void bindTo(CommandRouter& router);

    void newSequence();
    void openSequence();
    void saveSequence();
    // The new sequence's id, 0 when nothing was stored.
    std::int64_t saveSequenceAs();
    // Save Data to a Target: the new sequence is named first; only then does the live sequence take
    // the description as its name, `stage` as the current stage and the copied results (`copyInto`
    // writes them). The new sequence's id, 0 when nothing was stored: after a cancel or a failure the
    // live sequence has its old identity, data and flags back.
    std::int64_t saveToTarget(int stage, const std::string& description,
                              const std::function<void(jobdb::SequenceResults& live)>& copyInto);
    void closeSequence();
    void sequenceNotes();
    void clearSequenceData();
    void testTypes();
    void openAsReference();
    void copyToReference();

    // The prompt before the live sequence is replaced: asked only when it is stored and holds unsaved
    // data; true goes on.
    bool storedSequencePrompt();
    // The job commands' prompt: asked only when the live sequence has a target and unsaved data.
    bool targetSequencePrompt();
    bool newSequenceFlag() const { return newSequence_; }

private:
    bool idle() const;
    bool jobOpen() const;
    void tell(const std::string& text);
    // Lists the stored sequences for opening; false (and the operator told) when there is none.
    bool listForOpening(jobdb::SequenceRowArray& rows);
    // Runs the open dialog on the rows; the chosen id, 0 when nothing was chosen.
    std::int64_t chooseSequence(const jobdb::SequenceRowArray& rows);
    // Clears the live data (notify) and keeps or resets its identity, as Close and New do.
    void closeLive(bool keepIdentity);
    // The stored current target and the name the operator gives a new sequence (the job's sequences
    // listed beside it); nullptr after a cancel, or with the operator told (`failure` when the list
    // cannot be read).
    JobTreeNode* askNewSequence(const std::string& failure, std::string& name);
    // Makes the sequence row under the target and saves the live data into it (nothing to save for a
    // new sequence without unsaved data); the live sequence then takes the name and id. 0 on failure,
    // after `undo` ran: a row that cannot be made or written says `failure`; a data save that fails
    // or is cancelled leaves no row (row and data are one transaction).
    std::int64_t storeNewSequence(const std::string& name, JobTreeNode* target, const std::string& failure,
                                  const std::function<void()>& undo);

    Ui ui_;
    bool newSequence_ = false;
};

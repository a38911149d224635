/*
 * Carries out the sequence menu commands on the global LiveSequence and ReferenceSequence over the
 * open job database. Most handlers first refuse while a test runs or when no job is open. They
 * then ask the operator through the Ui functions, run a database operation whose return value 1
 * means success, and finally update the live sequence and raise SequenceDataChanged. New, Save as
 * and Save Data to a Target share askNewSequence and storeNewSequence. The newSequence_ flag is
 * set only while New's call to saveSequenceAs runs, and it lets storeNewSequence skip the data
 * save.
 */
#include "shell/SequenceCommands.h"

#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "core/model/JobTreeNode.h"
#include "jobdb/CopySequenceTask.h"
#include "jobdb/CountSequencesOp.h"
#include "jobdb/CreateSequenceOp.h"
#include "jobdb/HeadlessProgressDialog.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/JobTree.h"
#include "jobdb/ListSequencesOp.h"
#include "jobdb/NewSequenceTransaction.h"
#include "jobdb/LoadSequenceNoteOp.h"
#include "jobdb/LoadSequenceOp.h"
#include "jobdb/SaveSequenceNoteOp.h"
#include "jobdb/SequenceGlobals.h"
#include "ui/ShellSettings.h"

#include <memory>
#include <utility>

SequenceCommands::SequenceCommands(Ui ui) : ui_(std::move(ui)) {}

// A testRunning value of 0 means no test is running. Every command except copyToReference checks
// this.
bool SequenceCommands::idle() const { return ShellSettings::instance().testRunning.get() == 0; }

bool SequenceCommands::jobOpen() const { return jobdb::JobDatabase::instance().isOpen(); }

void SequenceCommands::tell(const std::string& text) {
    // When no message function is set, the text is dropped without notice.
    if (ui_.message) ui_.message(text);
}

// The handlers capture this, so the router must not call them after this object is destroyed.
void SequenceCommands::bindTo(CommandRouter& router) {
    router.bind(cmd::NewSequence, [this] { newSequence(); });
    router.bind(cmd::OpenSequence, [this] { openSequence(); });
    router.bind(cmd::SaveSequence, [this] { saveSequence(); });
    router.bind(cmd::SaveSequenceAs, [this] { saveSequenceAs(); });
    router.bind(cmd::CloseSequence, [this] { closeSequence(); });
    router.bind(cmd::SequenceNotes, [this] { sequenceNotes(); });
    router.bind(cmd::ClearSequenceData, [this] { clearSequenceData(); });
    router.bind(cmd::SequenceTestTypes, [this] { testTypes(); });
}

bool SequenceCommands::storedSequencePrompt() {
    const jobdb::SequenceResults& live = jobdb::LiveSequence;
    // Nothing can be lost when there is no stored id or no unsaved data. Otherwise the command
    // goes on only when the prompt returns 1, and an unset prompt counts as a cancel.
    if (live.getSequenceId() == 0 || !live.isUnsaved()) return true;
    return ui_.saveSequencePrompt && ui_.saveSequencePrompt() == 1;
}

bool SequenceCommands::targetSequencePrompt() {
    const jobdb::SequenceResults& live = jobdb::LiveSequence;
    // This is keyed on the target rather than the id, so a sequence that has a target but was
    // never stored is still prompted for.
    if (live.getTarget() == nullptr || !live.isUnsaved()) return true;
    return ui_.saveSequencePrompt && ui_.saveSequencePrompt() == 1;
}

void SequenceCommands::closeLive(bool keepIdentity) {
    // The identity is reset before the clear, so listeners notified below see neither the old data
    // nor, when reset, the old id.
    if (!keepIdentity) jobdb::LiveSequence.resetIdentity();
    jobdb::LiveSequence.clear(1);
    jobdb::SequenceDataChanged.notify(0);
}

void SequenceCommands::newSequence() {
    if (!idle() || !jobOpen()) return;
    jobdb::SequenceResults& live = jobdb::LiveSequence;
    // Only a stored sequence is closed first. An unstored one (id 0) keeps its data, and
    // storeNewSequence saves that data unless none of it is unsaved.
    if (live.getSequenceId() != 0) {
        if (live.isUnsaved()) {
            if (!ui_.saveSequencePrompt || ui_.saveSequencePrompt() != 1) return;
            closeLive(true);
        } else {
            closeLive(false);
        }
    }
    // storeNewSequence reads this flag during the call. It is cleared afterwards so that the plain
    // Save as command and saveToTarget always save data.
    newSequence_ = true;
    saveSequenceAs();
    newSequence_ = false;
}

bool SequenceCommands::listForOpening(jobdb::SequenceRowArray& rows) {
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    int count = 0;
    // Counting first separates a read failure (kNothingToOpen) from an empty job (kNoEntries). The
    // list is then checked for emptiness as well, since the count and the list are two separate
    // reads.
    if (jobdb::CountSequencesOp(count, jobdb::LiveSequence).run(db, 0) != 1) {
        tell(kNothingToOpen);
        return false;
    }
    if (count == 0) {
        tell(kNoEntries);
        return false;
    }
    if (jobdb::ListSequencesOp(rows, jobdb::LiveSequence).run(db, 0) != 1) {
        tell(kNothingToOpen);
        return false;
    }
    if (rows.empty()) {
        tell(kNoEntries);
        return false;
    }
    return true;
}

std::int64_t SequenceCommands::chooseSequence(const jobdb::SequenceRowArray& rows) {
    std::int64_t id = 0;
    // A cancel or an unset dialog returns 0 with no message. An OK that carries id 0 tells
    // kNoEntries.
    if (!ui_.openSequence || ui_.openSequence(rows, id) != 1) return 0;
    if (id == 0) tell(kNoEntries);
    return id;
}

void SequenceCommands::openSequence() {
    // Open uses the target-keyed prompt, so an unstored sequence with a target and unsaved data is
    // asked about too.
    if (!idle() || !jobOpen() || !targetSequencePrompt()) return;
    jobdb::SequenceRowArray rows;
    if (!listForOpening(rows)) return;
    const std::int64_t id = chooseSequence(rows);
    if (id == 0) return;
    const jobdb::SequenceRow* row = nullptr;
    // If several rows carry the id, the last one wins. An id that matches no row ends the command
    // silently, with the live sequence untouched.
    for (const auto& r : rows)
        if (r.rowId == id) row = &r;
    if (row == nullptr) return;
    // The target is looked up before the load, so an unknown target leaves the live sequence as it
    // was.
    JobTreeNode* target = jobdb::JobTree::instance().findTarget(row->targetRowId);
    if (target == nullptr) return;
    // The load hands its data over only when it succeeded: a failure leaves the live sequence whole.
    jobdb::SequenceResults& live = jobdb::LiveSequence;
    if (jobdb::LoadSequenceOp(id, live).run(jobdb::JobDatabase::instance().getHandle(), 0) != 1) {
        tell(kNothingToOpen);
        return;
    }
    // The target and its parent location are switched only after the load has succeeded.
    CurrentTarget::instance().set(target, 1);
    CurrentLocation::instance().set(target->parentLocation(), 1);
    live.setIdentity(row->name, id, row->date, target, 1);
    // The previous sequence's note is dropped, and the note is flagged as not loaded.
    live.setNote({});
    live.setNoteLoaded(0);
    jobdb::SequenceDataChanged.notify(0);
}

// There is no save prompt here, because only ReferenceSequence is replaced and the live sequence
// is untouched.
void SequenceCommands::openAsReference() {
    if (!idle() || !jobOpen()) return;
    jobdb::SequenceRowArray rows;
    if (!listForOpening(rows)) return;
    const std::int64_t id = chooseSequence(rows);
    if (id == 0) return;
    jobdb::SequenceResults& reference = jobdb::ReferenceSequence;
    if (jobdb::LoadSequenceOp(id, reference).run(jobdb::JobDatabase::instance().getHandle(), 0) != 1) {
        tell(kNothingToOpen);
        return;
    }
    jobdb::SequenceDataChanged.notify(0);
}

void SequenceCommands::saveSequence() {
    const std::int64_t id = jobdb::LiveSequence.getSequenceId();
    // Save needs a stored id. An unstored live sequence makes this command return silently.
    if (!idle() || !jobOpen() || id == 0) return;
    if (ui_.saveSequenceData) ui_.saveSequenceData(id, jobdb::LiveSequence.getName());
}

JobTreeNode* SequenceCommands::askNewSequence(const std::string& failure, std::string& name) {
    // A sequence belongs to a stored target: one without a row would never be listed again.
    JobTreeNode* target = CurrentTarget::instance().get();
    // A row id of 0 means the target has never been stored.
    if (target == nullptr || target->getRowId() == 0) {
        tell(kNoTarget);
        return nullptr;
    }
    jobdb::SequenceRowArray rows;
    if (jobdb::ListSequencesOp(rows, jobdb::LiveSequence).run(jobdb::JobDatabase::instance().getHandle(), 0) != 1) {
        tell(failure);
        return nullptr;
    }
    // An empty name after OK counts as a cancel, and no message is shown.
    if (!ui_.saveSequenceAs || ui_.saveSequenceAs(rows, name) != 1 || name.empty()) return nullptr;
    return target;
}

std::int64_t SequenceCommands::storeNewSequence(const std::string& name, JobTreeNode* target,
                                                const std::string& failure, const std::function<void()>& undo) {
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    jobdb::SequenceResults& live = jobdb::LiveSequence;
    // The row is written only together with its data: a cancelled or failed data save, or a program
    // stopped on the way, leaves no sequence without its data behind (whose name could not be used
    // again).
    jobdb::NewSequenceTransaction transaction(db, live);
    std::int64_t id = 0;
    // If the transaction did not begin, CreateSequenceOp is skipped by short-circuit, and the same
    // rollback, undo and message path runs. A create that reports success but yields id 0 is also
    // treated as a failure.
    if (!transaction.begun() || jobdb::CreateSequenceOp(name, target->getRowId(), id, live).run(db, 1) != 1 ||
        id == 0) {
        transaction.rollback();
        undo();
        tell(failure);
        return 0;
    }
    // The data save is skipped only while New runs and the live sequence holds no unsaved data;
    // then the row alone is committed. In every other case a cancelled or unset data save rolls
    // back and runs undo, with no message.
    if (!(newSequence_ && !live.isUnsaved())) {
        if (!ui_.saveSequenceData || ui_.saveSequenceData(id, name) != 1) {
            transaction.rollback();
            undo();
            return 0;
        }
    }
    // A failed commit runs undo and tells failure, but does not call rollback.
    if (!transaction.commit()) {
        undo();
        tell(failure);
        return 0;
    }
    // The new name and id are taken only after the commit, and the live date is kept.
    live.setIdentity(name, id, live.getDate(), target, 1);
    return id;
}

std::int64_t SequenceCommands::saveSequenceAs() {
    if (!idle() || !jobOpen()) return 0;
    std::string name;
    JobTreeNode* target = askNewSequence(kNothingToSaveTo, name);
    // The undo is empty because nothing in the live sequence changes before storeNewSequence runs.
    return target ? storeNewSequence(name, target, kNothingToSaveTo, [] {}) : 0;
}

std::int64_t SequenceCommands::saveToTarget(int stage, const std::string& description,
                                           const std::function<void(jobdb::SequenceResults& live)>& copyInto) {
    if (!idle() || !jobOpen()) return 0;
    std::string name;
    // The name is asked for before anything in the live sequence changes, so a cancel here needs
    // no restore.
    JobTreeNode* target = askNewSequence(kNoDataToSave, name);
    if (!target) return 0;

    // What a cancel or a failure puts back.
    jobdb::SequenceResults& live = jobdb::LiveSequence;
    const std::string oldName = live.getName();
    const std::int64_t oldId = live.getSequenceId();
    const plat::SystemTime oldDate = live.getDate();
    JobTreeNode* const oldTarget = live.getTarget();
    // The old data is copied into a separate results object. The restore lambda captures by
    // reference, which holds only because storeNewSequence calls undo before this function
    // returns.
    auto before = std::make_unique<jobdb::SequenceResults>();
    before->setDmmDisplay(nullptr);
    before->replaceDataFrom(live);
    const auto restore = [&] {
        live.replaceDataFrom(*before);
        live.setIdentity(oldName, oldId, oldDate, oldTarget, 1);
    };

    // The id stays 0 during the copy, and storeNewSequence sets the new id only once the row has
    // been committed.
    live.setIdentity(description, 0, live.getDate(), target, 1);
    ShellSettings::instance().currentStage.set(stage, 1);
    if (copyInto) copyInto(live);

    const std::int64_t id = storeNewSequence(name, target, kNoDataToSave, restore);
    // The note is emptied only after the sequence has been stored.
    if (id != 0) live.setNote("");
    return id;
}

void SequenceCommands::closeSequence() {
    jobdb::SequenceResults& live = jobdb::LiveSequence;
    if (!idle() || !jobOpen() || live.getSequenceId() == 0) return;
    // The order matches newSequence: an unsaved sequence needs the prompt's 1 and is then closed
    // keeping its identity. A saved sequence is closed with its identity reset.
    if (live.isUnsaved()) {
        if (!ui_.saveSequencePrompt || ui_.saveSequencePrompt() != 1) return;
        closeLive(true);
    } else {
        closeLive(false);
    }
}

void SequenceCommands::sequenceNotes() {
    const std::int64_t id = jobdb::LiveSequence.getSequenceId();
    if (!idle() || !jobOpen() || id == 0) return;
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    std::string note;
    // The note is read fresh from the job each time, not taken from the live sequence.
    if (jobdb::LoadSequenceNoteOp(id, note).run(db, 0) != 1) {
        tell(kNoJobToAnnotate);
        return;
    }
    // A note that could not be written is not lost: the dialog comes back with it, to try again or
    // to cancel.
    while (ui_.editNotes && ui_.editNotes(note) == 1) {
        if (jobdb::SaveSequenceNoteOp(id, note).run(db, 1) == 1) return;
        tell(kNoteNotWritten);
    }
}

void SequenceCommands::clearSequenceData() {
    // This runs without an open job and even when the id is 0; the dialog receives the id as it
    // is. The notification fires whatever the dialog returned.
    if (!idle()) return;
    if (ui_.clearSequenceData) ui_.clearSequenceData(jobdb::LiveSequence.getSequenceId());
    jobdb::SequenceDataChanged.notify(0);
}

void SequenceCommands::testTypes() {
    if (!idle()) return;
    if (ui_.testTypes) ui_.testTypes(jobdb::LiveSequence.getSequenceId());
    // As with Clear, the notification fires after a cancel too, and an id of 0 is passed through
    // unchanged.
    jobdb::SequenceDataChanged.notify(0);
}

void SequenceCommands::copyToReference() {
    std::unique_ptr<ProgressDialogBase> dialog =
        ui_.copyDialog ? ui_.copyDialog() : std::make_unique<jobdb::HeadlessProgressDialog>();
    jobdb::CopySequenceTask task(jobdb::LiveSequence, jobdb::ReferenceSequence, std::move(dialog));
    // This command checks neither idle nor an open job. Any post result other than 1 tells
    // kCopyFailed.
    if (task.post() != 1) tell(kCopyFailed);
}

/*
 * Builds SequenceCommands::Ui from the program's own dialogs. Each lambda creates a dialog on the
 * stack and runs it modally through the main screen. It writes the operator's answer into the
 * out-parameter only when the result is IDOK, and it returns the dialog's result. Every lambda
 * captures main by reference, so the Ui must not be called after that MainScreen is gone.
 */
#include "shell/SequenceCommandDialogs.h"

#include "platform/base/Messages.h"
#include "platform/gui/GuiMessages.h"
#include "screens/jobdb/DlgSequenceNotes.h"
#include "screens/sequence/dialogs/DlgClearSequenceData.h"
#include "screens/sequence/dialogs/DlgOpenSequence.h"
#include "screens/sequence/dialogs/DlgSaveSequenceAs.h"
#include "screens/sequence/dialogs/DlgSaveSequenceData.h"
#include "screens/sequence/dialogs/DlgSaveSequencePrompt.h"
#include "screens/sequence/dialogs/DlgSeqTestTypes.h"
#include "shell/MainScreen.h"
#include "ui/DlgMessageOK.h"
#include "ui/DlgProgressCopySequence.h"

int SequenceCommandDialogs::savePrompt(MainScreen& main) {
    // A live sequence without a row is named first, through the same Save as the menu runs.
    DlgSaveSequencePrompt prompt(&main, [&main] { return main.sequenceCommands().saveSequenceAs(); });
    return main.runModal(&prompt);
}

SequenceCommands::Ui SequenceCommandDialogs::make(MainScreen& main) {
    SequenceCommands::Ui ui;
    ui.saveSequencePrompt = [&main] { return savePrompt(main); };
    ui.saveSequenceData = [&main](std::int64_t sequenceId, const std::string& name) {
        DlgSaveSequenceData dialog(sequenceId, name, &main);
        return main.runModal(&dialog);
    };
    ui.saveSequenceAs = [&main](const jobdb::SequenceRowArray& rows, std::string& name) {
        DlgSaveSequenceAs dialog(&main);
        dialog.setRows(rows);
        const int result = main.runModal(&dialog);
        // After a cancel, name keeps its old value. The caller also treats an empty name as a
        // cancel.
        if (result == plat::IDOK) name = dialog.typedName();
        return result;
    };
    ui.openSequence = [&main](const jobdb::SequenceRowArray& rows, std::int64_t& sequenceId) {
        DlgOpenSequence dialog(&main);
        dialog.setRows(rows);
        const int result = main.runModal(&dialog);
        // After a cancel, sequenceId keeps the value the caller passed in.
        if (result == plat::IDOK) sequenceId = dialog.chosen().rowId;
        return result;
    };
    ui.message = [&main](const std::string& text) {
        DlgMessageOK box(text, &main);
        // The modal result is dropped, because a message box has only one answer.
        main.runModal(&box);
    };
    ui.editNotes = [&main](std::string& note) {
        DlgSequenceNotes notes(&main, note);
        const int result = main.runModal(&notes);
        if (result == plat::IDOK) note = notes.note();
        return result;
    };
    ui.clearSequenceData = [&main](std::int64_t sequenceId) {
        DlgClearSequenceData dialog(sequenceId, &main);
        return main.runModal(&dialog);
    };
    ui.testTypes = [&main](std::int64_t sequenceId) {
        DlgSeqTestTypes dialog(sequenceId, &main);
        return main.runModal(&dialog);
    };
    ui.copyDialog = [&main]() -> std::unique_ptr<ProgressDialogBase> {
        // A new dialog is made on each call, and ownership passes to the caller.
        return std::make_unique<DlgProgressCopySequence>(nullptr, &main);
    };
    return ui;
}

#include "shell/SequenceCommandDialogs.h"

#include "platform/base/Messages.h"
#include "platform/gui/GuiMessages.h"
#include "screens/jobdb/DlgSequenceNotes.h"
#include "screens/sequence/dialogs/DlgClearSequenceData.h"
#include "screens/sequence/dialogs/DlgSeqTestTypes.h"
#include "shell/MainScreen.h"
#include "ui/DlgMessageOK.h"
#include "ui/DlgProgressCopySequence.h"

SequenceCommands::Ui SequenceCommandDialogs::make(MainScreen& main) {
    SequenceCommands::Ui ui;
    ui.message = [&main](const std::string& text) {
        DlgMessageOK box(text, &main);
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
        return std::make_unique<DlgProgressCopySequence>(nullptr, &main);
    };
    return ui;
}

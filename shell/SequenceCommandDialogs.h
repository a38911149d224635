#pragma once
// The sequence commands' questions answered by the program's own dialogs, each run modally through
// the main window: the save prompt, the save, save-as and open dialogs, the notes, clear and
// test-types dialogs and the copy's progress dialog.

#include "shell/SequenceCommands.h"

class MainScreen;

class SequenceCommandDialogs {
public:
    static SequenceCommands::Ui make(MainScreen& main);
    // "Save current sequence before taking this action?": the job and sequence commands' one prompt.
    static int savePrompt(MainScreen& main);
};

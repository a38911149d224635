#pragma once
// The sequence commands' questions answered by the program's own dialogs, each run modally through
// the main window: the notes, clear and test-types dialogs and the copy's progress dialog. The save
// and open dialogs are not part of the program yet; until they are, their functions stay unset and
// the commands that need them end as after a Cancel.

#include "shell/SequenceCommands.h"

class MainScreen;

class SequenceCommandDialogs {
public:
    static SequenceCommands::Ui make(MainScreen& main);
};

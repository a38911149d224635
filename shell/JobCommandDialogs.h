#pragma once
// The job commands' questions answered by the program's own dialogs: the file browsers, the notes
// dialog and the message boxes, each run modally through the main window; the boards' part of Update
// through the device. Pieces that belong to the sequence commands (the save-sequence prompt, Save Data
// to a Target's naming and storing) stay unset until those commands exist: an unset prompt counts as
// Cancel, so nothing unsaved is lost.

#include "shell/JobCommands.h"

class MainScreen;

class JobCommandDialogs {
public:
    static JobCommands::Ui make(MainScreen& main);
};

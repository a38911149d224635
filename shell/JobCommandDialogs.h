#pragma once
// The job commands' questions answered by the program's own dialogs: the file browsers, the notes
// dialog and the message boxes, each run modally through the main window; the boards' part of Update
// through the device; the save-sequence prompt is the sequence commands' own. Save Data to a Target's
// naming and storing stays unset until the manual results are copied into a stage: unset, it counts as
// Cancel, so nothing is stored or lost.

#include "shell/JobCommands.h"

class MainScreen;

class JobCommandDialogs {
public:
    static JobCommands::Ui make(MainScreen& main);
};

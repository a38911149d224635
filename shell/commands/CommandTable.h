#pragma once
// Each command id's enabling rule, as the command table gives it. The router binds a handler with the
// rule of its id unless the caller names another.

#include "shell/commands/CommandRules.h"

namespace CommandTable {

// The rule of a command id; ids outside the table get rules::always.
rules::Rule rule(int id);
// Whether the id has an entry in the table.
bool known(int id);
// The stage items: the sequence test (the manual code + 11 of its screen's kind) and the stage (0..4)
// of an id; false for other ids.
struct StageItem {
    int testKind = 0; // 12 NLJD, 13 RF Spectrum, 14 RF Level, 15 RF Antenna Level, 16 FDR, 17 DMM,
                      // 18 Classify, 19 Audio
    int stage = 0;    // 0 On-hook, 1 Off-hook, 2 Disconnected, 3 Open Circuit, 4 End-of-Line
};
bool stageItem(int id, StageItem& out);
// The stage of a "Save Data to a Target" item (0..4), or -1.
int saveStage(int id);

} // namespace CommandTable

#pragma once
// What the two compare panels allow, as plain functions of the active test kind, the run and the job:
// which buttons and choices are enabled, and the stages the sequence panel offers for a test.

#include <string>
#include <utility>
#include <vector>

namespace CompareRules {

// The manual tests that keep a reference (NLJD, RF spectrum, RF level, FDR, DMM, audio).
bool manualAllowed(int kind);
// Any sequence test (12..19).
bool sequenceAllowed(int kind);

struct Manual {
    bool liveToRef, refToLive, swap, clearRef, clearLive, views, differences;
};
Manual manual(int kind, bool running);

struct Sequence {
    bool liveToRef, clearRef, views, difference, differences, recall;
};
Sequence sequence(int kind, bool running, bool jobOpen);

// The stages a sequence test's data can be compared in: (stage, text), in list order.
std::vector<std::pair<int, std::string>> stageItems(int kind);
// The item to select: the stored stage's, else the current stage's, else the last; -1 for no items.
int chooseStage(const std::vector<std::pair<int, std::string>>& items, int stored, int current);

} // namespace CompareRules

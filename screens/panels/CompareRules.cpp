/*
 * Pure rules for the compare panels, computed from the test kind, the running flag and the open
 * job; nothing is stored. Each result grows from one allowed flag: copying and swapping also need
 * the test idle, while clearing and the views need only an allowed kind.
 */
#include "screens/panels/CompareRules.h"

namespace CompareRules {

bool manualAllowed(int kind) {
    return kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 8;
}

bool sequenceAllowed(int kind) {
    return kind >= 12 && kind <= 19;
}

Manual manual(int kind, bool running) {
    const bool allowed = manualAllowed(kind);
    const bool idle = allowed && !running;
    // The RF spectrum and FDR traces have no difference of their own.
    const bool differences = allowed && kind != 2 && kind != 5;
    // Field order follows Manual: liveToRef, refToLive and swap need idle; clearRef, clearLive and
    // views need only allowed.
    return {idle, idle, idle, allowed, allowed, allowed, differences};
}

Sequence sequence(int kind, bool running, bool jobOpen) {
    const bool allowed = sequenceAllowed(kind);
    const bool idle = allowed && !running;
    // Recall needs an open job as well as an idle test. Kind 18 offers neither difference control,
    // while kinds 13 and 16 lose only the differences choice.
    return {idle,
            idle,
            allowed,
            allowed && kind != 18,
            allowed && kind != 13 && kind != 16 && kind != 18,
            idle && jobOpen};
}

std::vector<std::pair<int, std::string>> stageItems(int kind) {
    switch (kind) {
    case 12:
        return {{3, "Open Circuit"}};
    case 16:
        return {{2, "Disconnected"}, {3, "Open circuit"}, {4, "End of line"}};
    case 18:
        return {{2, "Disconnected"}};
    case 13:
    case 14:
    case 15:
    case 17:
    case 19:
        return {{0, "On-hook"}, {1, "Off-hook"}, {2, "Disconnected"}, {3, "Open circuit"}, {4, "End of line"}};
    default:
        return {};
    }
}

// Example: kind 16 gives stages 2, 3 and 4. Stored 0 with current 3 gives index 1; stored 0 with
// current 0 gives 2, the last; an empty list gives -1.
int chooseStage(const std::vector<std::pair<int, std::string>>& items, int stored, int current) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].first == stored) return static_cast<int>(i);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].first == current) return static_cast<int>(i);
    return static_cast<int>(items.size()) - 1;
}

} // namespace CompareRules

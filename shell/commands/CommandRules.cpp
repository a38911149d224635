/*
 * Enabling predicates over one CommandState snapshot, most built on idle and idleAndJob. Two
 * factories return lambdas that capture their argument by value.
 */
#include "shell/commands/CommandRules.h"

#include <algorithm>
#include <vector>

namespace rules {

bool idle(const CommandState& s) { return !s.testRunning; }
bool idleAndJob(const CommandState& s) { return idle(s) && s.jobOpen; }
bool job(const CommandState& s) { return s.jobOpen; }
bool newSequence(const CommandState& s) { return idleAndJob(s) && s.targetSelected; }
bool storedSequence(const CommandState& s) { return idleAndJob(s) && s.sequenceId != 0; }
bool saveAs(const CommandState& s) { return idleAndJob(s) && s.targetSelected; }
bool help(const CommandState& s) { return s.helpExists; }
bool always(const CommandState&) { return true; }

Rule dataKinds(std::initializer_list<int> kinds) {
    // The kinds are copied into a vector because an initializer_list's array does not outlive the
    // call that made it.
    return [k = std::vector<int>(kinds)](const CommandState& s) {
        return idleAndJob(s) && std::find(k.begin(), k.end(), s.testKind) != k.end();
    };
}

Rule layoutNot(int n) {
    return [n](const CommandState& s) { return s.layout != n; };
}

} // namespace rules

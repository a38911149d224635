#pragma once
// The enabling rules of the commands, over the state read when a menu opens. A command's updater is
// one of these (or a combination); the router refuses a command whose rule is false, whether it came
// from the menu or was sent directly.

#include "shell/commands/CommandState.h"

#include <functional>
#include <initializer_list>

namespace rules {

using Rule = std::function<bool(const CommandState&)>;

bool idle(const CommandState& s);
bool idleAndJob(const CommandState& s);
bool job(const CommandState& s);
bool newSequence(const CommandState& s);
bool storedSequence(const CommandState& s);
bool saveAs(const CommandState& s);
bool help(const CommandState& s);
bool always(const CommandState& s);
// Idle and job and the active test kind is one of the kinds.
Rule dataKinds(std::initializer_list<int> kinds);
// The current layout is not index n (0..3).
Rule layoutNot(int n);

} // namespace rules

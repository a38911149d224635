/*
 * Keeps each command id's handler and enabling rule, and runs a handler only when its rule passes
 * against a state read at that moment. The one-argument bind takes the rule from the command
 * table. execute goes through isEnabled, so an unbound id, or one whose handler is empty, is
 * refused and logged.
 */
#include "shell/commands/CommandRouter.h"

#include "shell/commands/CommandTable.h"

#include "platform/base/DebugOutput.h"

#include <utility>

CommandRouter::CommandRouter(StateSource source) : source_(std::move(source)) {}

void CommandRouter::bind(int id, Handler handler) { bind(id, std::move(handler), CommandTable::rule(id)); }

void CommandRouter::bind(int id, Handler handler, Updater updater) {
    entries_[id] = Entry{std::move(handler), std::move(updater)};
}

void CommandRouter::unbind(int id) { entries_.erase(id); }

bool CommandRouter::hasHandler(int id) const {
    const auto it = entries_.find(id);
    return it != entries_.end() && it->second.handler;
}

CommandState CommandRouter::state() const { return source_ ? source_() : CommandState::current(); }

bool CommandRouter::isEnabled(int id, const CommandState& state) const {
    const auto it = entries_.find(id);
    if (it == entries_.end() || !it->second.handler) return false;
    return !it->second.updater || it->second.updater(state);
}

bool CommandRouter::execute(int id, plat::LParam lParam) {
    if (!isEnabled(id)) {
        plat::debugf("Commands", "command %d refused", id);
        return false;
    }
    // A copy: the handler may rebind its own id.
    const Handler handler = entries_.at(id).handler;
    // The previous lParam is saved and restored around the call, so a handler that executes
    // another command sees its own lParam again afterwards.
    const plat::LParam outer = lParam_;
    lParam_ = lParam;
    handler();
    lParam_ = outer;
    return true;
}

#pragma once
// The command router of the main window: command id -> handler and updater. The updater (an enabling
// rule over the state read when a menu opens) decides whether the menu item is enabled; an id with no
// handler is disabled. A WM_COMMAND is routed through execute(), which refuses a disabled command the
// same way, so a command sent directly is refused like its menu item.

#include "shell/commands/CommandRules.h"
#include "shell/commands/CommandState.h"

#include "platform/base/UiBridge.h"

#include <functional>
#include <unordered_map>

class CommandRouter {
public:
    using Handler = std::function<void()>;
    using Updater = rules::Rule;
    using StateSource = std::function<CommandState()>;

    // Without a source, the program's state (CommandState::current) is read.
    explicit CommandRouter(StateSource source = {});

    // Binds (or replaces) the handler of an id with the enabling rule the command table gives it.
    void bind(int id, Handler handler);
    // Binds (or replaces) the handler and updater of an id; a null updater means always enabled.
    void bind(int id, Handler handler, Updater updater);
    void unbind(int id);
    bool hasHandler(int id) const;

    // Whether the id is enabled in the given state (false for an id with no handler).
    bool isEnabled(int id, const CommandState& state) const;
    bool isEnabled(int id) const { return isEnabled(id, state()); }
    CommandState state() const;

    // Runs the handler when the command is enabled now; false when refused or unknown. lParam is the
    // WM_COMMAND's, readable by the handler through currentLParam() while it runs.
    bool execute(int id, plat::LParam lParam = 0);
    plat::LParam currentLParam() const { return lParam_; }

private:
    struct Entry {
        Handler handler;
        Updater updater;
    };
    StateSource source_;
    std::unordered_map<int, Entry> entries_;
    plat::LParam lParam_ = 0;
};

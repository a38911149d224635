#pragma once
// A modal runner for tests: each dialog is built and initialised on the operator's screen as usual,
// then answered by the next step of the script instead of by the operator.

#include "platform/gui/ModalRunner.h"

#include <deque>
#include <functional>
#include <vector>

namespace plat {

class ScriptedModalRunner : public ModalRunner {
public:
    // A step looks at (or works) the open dialog and returns its result.
    using Step = std::function<int(Dialog&)>;

    // Installs itself; the destructor puts the previous runner back.
    ScriptedModalRunner();
    ~ScriptedModalRunner() override;

    void push(Step step) { steps_.push_back(std::move(step)); }
    void pushResult(int result);
    // A step that runs the real nested loop until the dialog ends by itself.
    static Step runLoop();

    int run(Dialog& dialog) override;

    const std::vector<int>& templatesSeen() const { return seen_; }
    // Dialogs that came with no step left; they were answered IDCANCEL (2).
    int unscripted() const { return unscripted_; }

private:
    ModalRunner* previous_;
    std::deque<Step> steps_;
    std::vector<int> seen_;
    int unscripted_ = 0;
};

} // namespace plat

/*
 * Keeps each result's waiting commands in two lists, direct and UI, under one mutex, and signals
 * them. Direct waiters are signalled on the calling thread. UI waiters are signalled at once on
 * the UI thread; from any other thread, the result's address is posted to the main window instead.
 * dispatchUiSignal then checks that address against a process-wide set of live results before
 * using it.
 */
#include "core/feature/BoardResult.h"

#include "core/feature/BoardCommand.h"

#include "platform/base/Messages.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Results that still live, so a posted signal never reaches a destroyed result.
struct LiveResults {
    std::mutex mutex;
    std::unordered_set<const BoardResult*> objects;
};
LiveResults& liveResults() {
    static LiveResults* set = new LiveResults; // outlives every global result
    return *set;
}

} // namespace

BoardResult::BoardResult() {
    auto& l = liveResults();
    std::lock_guard lock(l.mutex);
    l.objects.insert(this);
}

BoardResult::~BoardResult() {
    auto& l = liveResults();
    std::lock_guard lock(l.mutex);
    l.objects.erase(this);
}

// A repeated attach only replaces the id, so a command appears at most once per list and detach's
// single erase per list removes it.
void BoardResult::attachTo(std::vector<Waiter>& list, BoardCommand* command, std::uint32_t id) {
    for (auto& w : list) {
        if (w.command == command) {
            w.id = id;
            return;
        }
    }
    list.push_back({command, id});
}

void BoardResult::attachWaiter(BoardCommand* command, std::uint32_t id, int uiThread) {
    if (!command) return;
    std::lock_guard lock(waitMutex_);
    attachTo(uiThread ? ui_ : direct_, command, id);
}

void BoardResult::detachWaiter(BoardCommand* command) {
    std::lock_guard lock(waitMutex_);
    for (auto* list : {&ui_, &direct_}) {
        auto it =
            std::find_if(list->begin(), list->end(), [&](const Waiter& w) { return w.command == command; });
        if (it != list->end()) list->erase(it);
    }
}

void BoardResult::signalWaiters(int uiOnly) {
    bool anyUi;
    {
        std::lock_guard lock(waitMutex_);
        if (!uiOnly)
            for (const auto& w : direct_)
                w.command->signal(w.id);
        anyUi = !ui_.empty();
        // On the UI thread the UI waiters are signalled under the lock and nothing is posted.
        if (anyUi && plat::isUiThread()) {
            for (const auto& w : ui_)
                w.command->signal(w.id);
            return;
        }
    }
    // A uiOnly call never posts, so a dispatched signal cannot post itself again.
    if (!anyUi || uiOnly) return;
    const plat::Hwnd main = plat::mainWindow();
    if (main != 0) plat::postMessage(main, plat::WM_APP_NOTIFY, 1, reinterpret_cast<plat::LParam>(this));
}

void BoardResult::dispatchUiSignal(plat::LParam result) {
    auto* target = reinterpret_cast<BoardResult*>(result);
    auto& l = liveResults();
    // The live-set lock is held through the signalling, and the destructor takes the same lock, so
    // the target cannot be torn down while it is being signalled.
    std::lock_guard lock(l.mutex);
    if (l.objects.find(target) == l.objects.end()) return;
    target->signalWaiters(1);
}

std::size_t BoardResult::waiterCount(bool uiList) const {
    std::lock_guard lock(waitMutex_);
    return uiList ? ui_.size() : direct_.size();
}

#include "core/model/Observable.h"

#include "platform/base/Messages.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_set>

namespace {

// Objects that still live, so a posted notification never reaches a destroyed observable.
struct LiveSet {
    std::recursive_mutex mutex;
    std::unordered_set<const Observable*> objects;
};
LiveSet& live() {
    static LiveSet* set = new LiveSet; // outlives every global observable
    return *set;
}

// The entries this thread is calling right now, so a detach from inside update() does not wait for itself.
thread_local std::vector<const void*> t_calling;

} // namespace

Observable::Observable() {
    auto& l = live();
    std::lock_guard lock(l.mutex);
    l.objects.insert(this);
}

Observable::~Observable() {
    {
        auto& l = live();
        std::lock_guard lock(l.mutex);
        l.objects.erase(this);
    }
    std::lock_guard lock(mutex_);
    for (auto* list : {&direct_, &ui_})
        for (auto& e : *list)
            e->removed = true;
    direct_.clear();
    ui_.clear();
}

void Observable::attachTo(List& list, Observer* observer, std::int32_t eventId) {
    std::lock_guard lock(mutex_);
    for (auto& e : list) {
        if (e->observer == observer) {
            e->eventId = eventId;
            return;
        }
    }
    list.push_back(std::make_shared<Entry>(observer, eventId));
}

void Observable::attach(Observer* observer, std::int32_t eventId, int uiThread) {
    if (!observer) return;
    attachTo(uiThread ? ui_ : direct_, observer, eventId);
}

std::shared_ptr<Observable::Entry> Observable::removeFrom(List& list, Observer* observer) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->observer == observer; });
    if (it == list.end()) return nullptr;
    auto entry = *it;
    entry->removed = true;
    list.erase(it);
    return entry;
}

void Observable::waitUntilIdle(const std::shared_ptr<Entry>& entry) {
    const int mine = static_cast<int>(
        std::count(t_calling.begin(), t_calling.end(), static_cast<const void*>(entry.get())));
    while (entry->inFlight.load() > mine)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

void Observable::detach(Observer* observer) {
    if (!observer) return;
    auto fromUi = removeFrom(ui_, observer);
    auto fromDirect = removeFrom(direct_, observer);
    if (fromUi) waitUntilIdle(fromUi);
    if (fromDirect) waitUntilIdle(fromDirect);
}

void Observable::walk(const List& list) {
    List snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = list;
    }
    for (auto& e : snapshot) {
        if (!e->observer || e->removed) continue;
        e->inFlight.fetch_add(1);
        if (!e->removed) {
            t_calling.push_back(e.get());
            e->observer->update(e->eventId.load());
            t_calling.pop_back();
        }
        e->inFlight.fetch_sub(1);
    }
}

void Observable::notify(int fromUiDispatch) {
    if (!fromUiDispatch) walk(direct_);
    bool anyUi;
    {
        std::lock_guard lock(mutex_);
        anyUi = !ui_.empty();
    }
    if (!anyUi) return;
    if (plat::isUiThread()) {
        walk(ui_);
    } else if (!fromUiDispatch) {
        const plat::Hwnd main = plat::mainWindow();
        if (main != 0) plat::postMessage(main, plat::WM_APP_NOTIFY, 0, reinterpret_cast<plat::LParam>(this));
    }
}

void Observable::dispatchUiNotify(plat::LParam object) {
    auto* target = reinterpret_cast<Observable*>(object);
    auto& l = live();
    // Held while the UI observers run: the object cannot be destroyed under them on another thread.
    std::lock_guard lock(l.mutex);
    if (l.objects.find(target) == l.objects.end()) return;
    target->notify(1);
}

std::size_t Observable::observerCount(bool uiList) const {
    std::lock_guard lock(mutex_);
    return uiList ? ui_.size() : direct_.size();
}

#include "core/model/Observable.h"

#include "platform/base/Messages.h"
#include "platform/base/ProcessBarrier.h"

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

} // namespace

// A walk's thread stores the entry it is about to call and then reads the count of removals; detach()
// marks the entry removed, counts the removal and then reads the walks' entries. With the process-wide
// barrier on the detach side (rare) the walk side (every notification) needs no barrier of its own:
// either the walk sees the new count and skips a removed entry, or detach() sees the walk at the entry
// and waits until it has moved on.
//
// An observer may destroy the observable inside its update() on the walking thread (a screen that
// closes and takes its state with it): the destructor marks that thread's walks gone, and a gone walk
// calls nobody more and touches nothing of the object, not even to leave the list of walks.
struct Observable::Walk {
    std::atomic<const Entry*> current{nullptr};
    std::thread::id thread = std::this_thread::get_id();
    bool gone = false; // written by the destructor on this walk's own thread only
};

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
        if (*list)
            for (const Slot& s : **list)
                s.entry->removed = true;
    removals_.fetch_add(1);
    const std::thread::id self = std::this_thread::get_id();
    for (Walk* w : walks_)
        if (w->thread == self) w->gone = true;
    direct_.reset();
    ui_.reset();
}

void Observable::attachTo(ListRef& list, Observer* observer, std::int32_t eventId) {
    std::lock_guard lock(mutex_);
    auto changed = list ? std::make_shared<List>(*list) : std::make_shared<List>();
    auto same = std::find_if(changed->begin(), changed->end(), [&](const Slot& s) { return s.observer == observer; });
    if (same != changed->end()) {
        if (same->eventId == eventId) return;
        same->eventId = eventId;
    } else {
        changed->push_back({observer, eventId, std::make_shared<Entry>()});
    }
    list = std::move(changed);
    anyUi_.store(ui_ && !ui_->empty(), std::memory_order_release);
}

void Observable::attach(Observer* observer, std::int32_t eventId, int uiThread) {
    if (!observer) return;
    attachTo(uiThread ? ui_ : direct_, observer, eventId);
}

std::shared_ptr<Observable::Entry> Observable::removeFrom(ListRef& list, Observer* observer) {
    std::lock_guard lock(mutex_);
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [&](const Slot& s) { return s.observer == observer; });
    if (it == list->end()) return nullptr;
    auto entry = it->entry;
    entry->removed.store(true);
    removals_.fetch_add(1);
    auto changed = std::make_shared<List>();
    changed->reserve(list->size() - 1);
    for (const Slot& s : *list)
        if (s.entry != entry) changed->push_back(s);
    list = std::move(changed);
    anyUi_.store(ui_ && !ui_->empty(), std::memory_order_release);
    return entry;
}

void Observable::waitUntilIdle(const Entry* entry) {
    const std::thread::id self = std::this_thread::get_id();
    // With anyEntry, whether another thread walks this object at all; else whether one is at the entry.
    const auto othersAt = [&](bool anyEntry) {
        std::lock_guard lock(mutex_);
        return std::any_of(walks_.begin(), walks_.end(), [&](const Walk* w) {
            return w->thread != self && (anyEntry || w->current.load() == entry);
        });
    };
    // A walk that took the list before the entry left it joined the walks in the same step: with none on
    // another thread, none can reach the entry, and the barrier is not needed.
    if (!othersAt(true)) return;
    plat::ProcessBarrier::run();
    while (othersAt(false))
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

void Observable::detach(Observer* observer) {
    if (!observer) return;
    auto fromUi = removeFrom(ui_, observer);
    auto fromDirect = removeFrom(direct_, observer);
    if (fromUi) waitUntilIdle(fromUi.get());
    if (fromDirect) waitUntilIdle(fromDirect.get());
}

bool Observable::walk(bool uiList) {
    Walk walk;
    ListRef list;
    std::uint64_t removals = 0;
    {
        std::lock_guard lock(mutex_);
        list = uiList ? ui_ : direct_;
        if (!list || list->empty()) return true;
        removals = removals_.load(std::memory_order_relaxed);
        walks_.push_back(&walk);
    }
    struct Leave {
        Observable& self;
        Walk& walk;
        ~Leave() {
            if (walk.gone) return;
            std::lock_guard lock(self.mutex_);
            self.walks_.erase(std::find(self.walks_.begin(), self.walks_.end(), &walk));
        }
    } leave{*this, walk};
    // A thread's own calls never make its detach() wait (an observer may detach inside update()).
    const bool barrierElsewhere = plat::ProcessBarrier::available();
    for (const Slot& s : *list) {
        bool removedSince;
        if (barrierElsewhere) {
            walk.current.store(s.entry.get(), std::memory_order_relaxed);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            removedSince = removals_.load(std::memory_order_acquire) != removals;
        } else {
            walk.current.store(s.entry.get());
            removedSince = removals_.load() != removals;
        }
        if (removedSince && s.entry->removed.load()) continue;
        s.observer->update(s.eventId);
        if (walk.gone) return false;
    }
    return true;
}

void Observable::notify(int fromUiDispatch) {
    // A direct observer may have destroyed the object: then nothing of it may be read any more.
    if (!fromUiDispatch && !walk(false)) return;
    if (!anyUi_.load(std::memory_order_acquire)) return;
    if (plat::isUiThread()) {
        walk(true);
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
    const ListRef& list = uiList ? ui_ : direct_;
    return list ? list->size() : 0;
}

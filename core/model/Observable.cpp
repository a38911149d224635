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

// A walk's thread stores the entry it is about to call and then reads the entry's removed flag; detach()
// stores the flag and then reads the walks' entries. With the process-wide barrier on the detach side
// (rare) the walk side (every notification) needs no barrier of its own: either the walk sees the flag
// and skips the call, or detach() sees the walk at the entry and waits until it has moved on.
struct Observable::Walk {
    std::atomic<const Entry*> current{nullptr};
    std::thread::id thread = std::this_thread::get_id();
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
            for (auto& e : **list)
                e->removed = true;
    direct_.reset();
    ui_.reset();
}

void Observable::attachTo(ListRef& list, Observer* observer, std::int32_t eventId) {
    std::lock_guard lock(mutex_);
    if (list)
        for (auto& e : *list) {
            if (e->observer == observer) {
                e->eventId = eventId;
                return;
            }
        }
    auto changed = list ? std::make_shared<List>(*list) : std::make_shared<List>();
    changed->push_back(std::make_shared<Entry>(observer, eventId));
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
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& e) { return e->observer == observer; });
    if (it == list->end()) return nullptr;
    auto entry = *it;
    entry->removed.store(true);
    auto changed = std::make_shared<List>();
    changed->reserve(list->size() - 1);
    for (const auto& e : *list)
        if (e != entry) changed->push_back(e);
    list = std::move(changed);
    anyUi_.store(ui_ && !ui_->empty(), std::memory_order_release);
    return entry;
}

void Observable::waitUntilIdle(const Entry* entry) {
    plat::ProcessBarrier::run();
    const std::thread::id self = std::this_thread::get_id();
    for (;;) {
        bool busy = false;
        {
            std::lock_guard lock(mutex_);
            for (const Walk* w : walks_)
                busy = busy || (w->thread != self && w->current.load() == entry);
        }
        if (!busy) return;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void Observable::detach(Observer* observer) {
    if (!observer) return;
    auto fromUi = removeFrom(ui_, observer);
    auto fromDirect = removeFrom(direct_, observer);
    if (fromUi) waitUntilIdle(fromUi.get());
    if (fromDirect) waitUntilIdle(fromDirect.get());
}

void Observable::walk(bool uiList) {
    Walk walk;
    ListRef list;
    {
        std::lock_guard lock(mutex_);
        list = uiList ? ui_ : direct_;
        if (!list || list->empty()) return;
        walks_.push_back(&walk);
    }
    struct Leave {
        Observable& self;
        Walk& walk;
        ~Leave() {
            std::lock_guard lock(self.mutex_);
            self.walks_.erase(std::find(self.walks_.begin(), self.walks_.end(), &walk));
        }
    } leave{*this, walk};
    // A thread's own calls never make its detach() wait (an observer may detach inside update()).
    const bool barrierElsewhere = plat::ProcessBarrier::available();
    for (const auto& e : *list) {
        if (barrierElsewhere) {
            walk.current.store(e.get(), std::memory_order_relaxed);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (e->removed.load(std::memory_order_relaxed)) continue;
        } else {
            walk.current.store(e.get());
            if (e->removed.load()) continue;
        }
        e->observer->update(e->eventId.load(std::memory_order_relaxed));
    }
}

void Observable::notify(int fromUiDispatch) {
    if (!fromUiDispatch) walk(false);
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

#include "jobdb/JobTree.h"

#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "core/model/NodeArena.h"
#include "core/model/WireListTarget.h"
#include "core/model/WireMaskTarget.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/LoadJobTreeOp.h"
#include "platform/base/DebugOutput.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace jobdb {

JobTree::JobTree() : root_(std::make_unique<LocationNode>(kInitialRootName, 0)) {
    // Built first, so they are destroyed after the tree that points them at its nodes.
    CurrentLocation::instance();
    CurrentTarget::instance();
}

JobTree::~JobTree() {
    // The current values must not point into nodes that are going.
    if (CurrentTarget::instance().get() &&
        locationContainsTarget(root_.get(), CurrentTarget::instance().get()))
        CurrentTarget::instance().set(nullptr, 0);
    if (locationContains(root_.get(), CurrentLocation::instance().get()))
        CurrentLocation::instance().set(nullptr, 0);
}

JobTree& JobTree::instance() {
    static JobTree tree;
    return tree;
}

std::string JobTree::jobName(std::string_view path) {
    if (path.empty()) return "Unnamed job";
    const std::size_t slash = path.rfind('\\');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

int JobTree::load() {
    JobDatabase& job = JobDatabase::instance();
    return load(job.getHandle(), job.getPath());
}

int JobTree::load(sqlite3* db, std::string_view jobPath, bool syncRun) {
    root_->setName(jobName(jobPath));
    LocationRowArray locations;
    TargetRowArray targets;
    WireRowArray wires;
    LoadJobTreeOp op(locations, targets, wires);
    const int ok = syncRun ? op.runSync(db, 0) : op.run(db, 0);
    if (!ok) return 0;
    build(locations, targets, wires);
    return 1;
}

namespace {

// A name in one list (the child locations, or the targets, of one location).
struct NameInList {
    std::size_t list;
    std::string_view name;
};

// For each entry, whether an earlier entry has the same name in the same list. One pass over a
// flat hash table of entry indexes: a list of thousands of siblings would otherwise be searched once
// for every sibling added, and a sort of every name costs more than the tree it guards.
std::vector<bool> usedEarlier(const std::vector<NameInList>& entries) {
    struct Slot {
        std::uint32_t entry; // index + 1; 0 is free
        std::uint32_t hash;
    };
    std::size_t size = 16;
    while (size < 2 * entries.size())
        size *= 2;
    const std::size_t mask = size - 1;
    std::vector<Slot> slots(size, Slot{0, 0});
    std::vector<bool> used(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const NameInList& e = entries[i];
        const std::size_t h = std::hash<std::string_view>{}(e.name) ^ (e.list * 0x9E3779B97F4A7C15ull);
        const auto tag = static_cast<std::uint32_t>(h >> 32);
        for (std::size_t at = (h ^ (h >> 29)) & mask;; at = (at + 1) & mask) {
            Slot& slot = slots[at];
            if (slot.entry == 0) {
                slot = Slot{static_cast<std::uint32_t>(i + 1), tag};
                break;
            }
            const NameInList& other = entries[slot.entry - 1];
            if (slot.hash == tag && other.list == e.list && other.name == e.name) {
                used[i] = true;
                break;
            }
        }
    }
    return used;
}

// Row ids to indexes in one flat table of open addressing: a node-based map allocates once a row, and
// a job's rows are tens of thousands. The first index given an id stays, as a map's emplace keeps it.
class RowIdIndex {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Filled to two thirds at most: room enough for short probes, and no more memory to touch.
    explicit RowIdIndex(std::size_t count) {
        std::size_t size = 16;
        while (2 * size < 3 * count)
            size *= 2;
        mask_ = size - 1;
        slots_.assign(size, Slot{0, kNone});
    }

    void add(std::int64_t id, std::size_t index) {
        for (std::size_t at = start(id);; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.index == kNone) {
                slot = Slot{id, index};
                return;
            }
            if (slot.id == id) return;
        }
    }

    std::size_t find(std::int64_t id) const {
        for (std::size_t at = start(id);; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.index == kNone) return kNone;
            if (slot.id == id) return slot.index;
        }
    }

private:
    struct Slot {
        std::int64_t id;
        std::size_t index;
    };

    std::size_t start(std::int64_t id) const {
        const std::uint64_t h = static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 32)) & mask_;
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

} // namespace

void JobTree::build(const LocationRowArray& locations, const TargetRowArray& targets,
                    const WireRowArray& wires) {
    constexpr std::size_t kTop = static_cast<std::size_t>(-1);
    const std::size_t n = locations.size();
    RowIdIndex byId(n);
    for (std::size_t i = 0; i < n; ++i)
        byId.add(locations[i].rowId, i);

    // Each row's parent row; the top for P_LOCATION 0, a missing parent, or the row itself.
    std::vector<std::size_t> parent(n, kTop);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t p = locations[i].parentLocationId;
        if (p == 0) continue;
        const std::size_t found = byId.find(p);
        if (found != RowIdIndex::kNone && found != i) parent[i] = found;
    }

    // Rows whose parent links run in a circle hang off nothing: they go to the top.
    enum : std::uint8_t { kUnseen, kOnPath, kDone };
    std::vector<std::uint8_t> state(n, kUnseen);
    std::vector<std::size_t> path;
    for (std::size_t start = 0; start < n; ++start) {
        path.clear();
        std::size_t i = start;
        while (i != kTop && state[i] == kUnseen) {
            state[i] = kOnPath;
            path.push_back(i);
            i = parent[i];
        }
        if (i != kTop && state[i] == kOnPath) {
            for (std::size_t k = path.size(); k-- > 0;) {
                plat::logAlways("JobTree::load", "location row %lld is in a parent cycle; placed at the top",
                                static_cast<long long>(locations[path[k]].rowId));
                const std::size_t member = path[k];
                const bool last = member == i;
                parent[member] = kTop;
                if (last) break;
            }
        }
        for (std::size_t k : path)
            state[k] = kDone;
    }

    // Every node of the load in one block: a job's tree is tens of thousands of nodes, and an
    // allocation each (the heap's lock taken each time, the program having its threads) cost the open
    // more than their building.
    const NodeArena::Handle arena =
        NodeArena::create(n * NodeArena::roomFor<LocationNode>() +
                          targets.size() * std::max(NodeArena::roomFor<WireMaskTarget>(),
                                                    NodeArena::roomFor<WireListTarget>()) +
                          wires.size() * NodeArena::roomFor<WireNode>());
    std::vector<std::unique_ptr<LocationNode>> owned(n);
    std::vector<LocationNode*> node(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        owned[i] = arena->make<LocationNode>(locations[i].name, locations[i].rowId);
        node[i] = owned[i].get();
    }
    // Children stand in row order, that is by name. A node its list refuses (a second child of the
    // same name) is held back; it stays alive until its own children have moved to the top.
    // Deepest rows first: a location is filled before it is attached itself, so each insert's check
    // against cycles looks at a detached node and a deep tree loads in linear time. Siblings share a
    // depth, so they still go in in row order.
    constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    std::vector<std::size_t> depth(n, kUnknown);
    std::vector<std::size_t> chain;
    for (std::size_t i = 0; i < n; ++i) {
        chain.clear();
        std::size_t at = i;
        while (at != kTop && depth[at] == kUnknown) {
            chain.push_back(at);
            at = parent[at];
        }
        std::size_t d = at == kTop ? 0 : depth[at] + 1;
        for (std::size_t k = chain.size(); k-- > 0;)
            depth[chain[k]] = d++;
    }
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depth[a] > depth[b]; });
    // A second child of the same name is refused. The parent links carry no cycle any more and every
    // location is filled before it is attached, so no insert can make a location its own ancestor.
    // The top's list is n; names it holds already come first.
    std::vector<NameInList> names;
    names.reserve(n + static_cast<std::size_t>(root_->getLocationCount()));
    for (int k = 0; k < root_->getLocationCount(); ++k)
        names.push_back({n, root_->getLocation(k)->nameRef()});
    const std::size_t preset = names.size();
    for (std::size_t i = 0; i < n; ++i)
        names.push_back({parent[i] == kTop ? n : parent[i], owned[i]->nameRef()});
    const std::vector<bool> taken = usedEarlier(names);
    // Each list allocated once: the children each location takes.
    std::vector<int> children(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        if (!taken[preset + i]) ++children[parent[i] == kTop ? n : parent[i]];
    root_->reserveLocations(root_->getLocationCount() + children[n]);
    for (std::size_t i = 0; i < n; ++i)
        if (children[i] > 0) node[i]->reserveLocations(children[i]);
    std::vector<std::pair<std::size_t, std::unique_ptr<LocationNode>>> refused;
    for (std::size_t i : order) {
        LocationNode* into = parent[i] == kTop ? root_.get() : node[parent[i]];
        if (!taken[preset + i])
            into->appendCheckedLocation(std::move(owned[i]));
        else
            refused.emplace_back(i, std::move(owned[i]));
    }
    std::deque<std::pair<std::size_t, std::unique_ptr<LocationNode>>> queue;
    for (auto& r : refused)
        queue.push_back(std::move(r));
    std::unordered_map<const LocationNode*, std::size_t> rowOf; // only when a name was refused
    if (!queue.empty())
        for (std::size_t i = 0; i < n; ++i)
            rowOf.emplace(node[i], i);
    while (!queue.empty()) {
        auto [row, held] = std::move(queue.front());
        queue.pop_front();
        plat::logAlways("JobTree::load",
                        "location row %lld: name already used under its parent; its locations "
                        "moved to the top, its targets not shown",
                        static_cast<long long>(locations[row].rowId));
        while (held->getLocationCount() > 0) {
            std::unique_ptr<LocationNode> child = held->removeLocationAt(0, false);
            const std::size_t childRow = rowOf[child.get()];
            if (!root_->addLocation(child)) queue.emplace_back(childRow, std::move(child));
        }
        node[row] = nullptr;
    }

    // Each target's location (its row index), and which names come a second time in a location.
    std::vector<std::size_t> home(targets.size(), kTop);
    std::vector<NameInList> targetNames;
    targetNames.reserve(targets.size());
    for (std::size_t t = 0; t < targets.size(); ++t) {
        const std::size_t found = byId.find(targets[t].locationId);
        if (found != RowIdIndex::kNone && node[found]) home[t] = found;
        targetNames.push_back({home[t], targets[t].name});
    }
    const std::vector<bool> targetTaken = usedEarlier(targetNames);
    std::vector<int> targetsIn(n, 0);
    for (std::size_t t = 0; t < targets.size(); ++t)
        if (home[t] != kTop && !targetTaken[t]) ++targetsIn[home[t]];
    for (std::size_t i = 0; i < n; ++i)
        if (targetsIn[i] > 0) node[i]->reserveTargets(targetsIn[i]);
    // Only wire-list targets take wires, so only they are looked up by row id.
    std::vector<WireListTarget*> wireList;
    std::size_t wireLists = 0;
    for (std::size_t t = 0; !wires.empty() && t < targets.size(); ++t)
        if (targets[t].type != 0 && home[t] != kTop && !targetTaken[t]) ++wireLists;
    RowIdIndex wireListById(wireLists);
    wireList.reserve(wireLists);
    for (std::size_t t = 0; t < targets.size(); ++t) {
        const TargetRow& row = targets[t];
        if (home[t] == kTop) {
            plat::logAlways("JobTree::load", "target row %lld has no location (P_LOCATION %lld); not shown",
                            static_cast<long long>(row.rowId), static_cast<long long>(row.locationId));
            continue;
        }
        if (targetTaken[t]) {
            plat::logAlways("JobTree::load", "target row %lld: name already used in its location; not shown",
                            static_cast<long long>(row.rowId));
            continue;
        }
        std::unique_ptr<JobTreeNode> target;
        if (row.type == 0) {
            target = arena->make<WireMaskTarget>(row.name, static_cast<std::uint8_t>(row.availableWires),
                                                 row.rowId);
        } else {
            auto list = arena->make<WireListTarget>(row.name, row.rowId);
            if (!wires.empty()) {
                wireListById.add(row.rowId, wireList.size());
                wireList.push_back(list.get());
            }
            target = std::move(list);
        }
        node[home[t]]->appendCheckedTarget(std::move(target));
    }

    // Each list allocated once for the wires it is given (each wire's list is found again below rather
    // than kept: a lookup costs less than the memory a list a wire would take).
    std::vector<int> wiresIn(wireList.size(), 0);
    for (const WireRow& row : wires)
        if (const std::size_t found = wireListById.find(row.targetId); found != RowIdIndex::kNone)
            ++wiresIn[found];
    for (std::size_t k = 0; k < wireList.size(); ++k)
        if (wiresIn[k] > 0) wireList[k]->reserveWires(wiresIn[k]);
    for (const WireRow& row : wires) {
        const std::size_t found = wireListById.find(row.targetId);
        WireListTarget* list = found == RowIdIndex::kNone ? nullptr : wireList[found];
        if (!list) {
            plat::debugf("JobTree::load", "wire row %lld has no wire-list target; not shown",
                         static_cast<long long>(row.rowId));
            continue;
        }
        auto wire = arena->make<WireNode>(row.name, row.rowId);
        if (list->insertWire(wire, list->getWireCount()) < 0)
            plat::logAlways("JobTree::load", "wire row %lld: name already used in its target; not shown",
                            static_cast<long long>(row.rowId));
    }
}

void JobTree::clear() {
    if (CurrentTarget::instance().get()) CurrentTarget::instance().set(nullptr, 1);
    if (CurrentLocation::instance().get() != root_.get()) CurrentLocation::instance().set(root_.get(), 1);
    root_->removeAll();
}

JobTreeNode* JobTree::findTarget(std::int64_t rowId) const {
    return root_->findTarget(rowId);
}

int JobTree::locationContains(const LocationNode* location, const LocationNode* start) {
    if (!location || !start) return 0;
    for (const LocationNode* at = start; at; at = at->getParent())
        if (at == location) return 1;
    return 0;
}

int JobTree::locationContainsTarget(const LocationNode* location, const JobTreeNode* target) {
    if (!location || !target) return 0;
    return locationContains(location, target->parentLocation());
}

void JobTree::locationContainsCurrent(const LocationNode* location, int& containsLocation,
                                      int& containsTarget) const {
    locationContainsEither(location, CurrentLocation::instance().get(), CurrentTarget::instance().get(),
                           containsLocation, containsTarget);
}

void JobTree::locationContainsEither(const LocationNode* location, const LocationNode* otherLocation,
                                     const JobTreeNode* target, int& containsLocation, int& containsTarget) {
    containsLocation = locationContains(location, otherLocation);
    containsTarget = locationContainsTarget(location, target);
}

} // namespace jobdb

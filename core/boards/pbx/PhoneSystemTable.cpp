/*
 * Keeps the telephone systems whose decoder files exist on the device, plus the ids the PBX board
 * last reported, and matches those ids to one entry as the current system. The constructor builds
 * the list before registering for query 17 replies, so every report is matched against a filled
 * list. All state sits under one mutex, and observers are notified only after it is released.
 * Pointers handed out by entryAt and current point into entries that a later build frees.
 */
#include "core/boards/pbx/PhoneSystemTable.h"

#include "core/codecs/PhoneSystemCandidates.h"
#include "core/comm/AnalogPbxComm.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"

PhoneSystemTable::PhoneSystemTable(FramedComm& link) : BoardFeature(link, AnalogPbxComm::kPbxBoard) {
    build();
    listen({kQueryCommand});
}

PhoneSystemTable::~PhoneSystemTable() {
    stopListening();
}

void PhoneSystemTable::build() {
    std::vector<std::unique_ptr<PhoneSystemEntry>> entries;
    // Without a current device file system the table ends up empty. The file checks run before the
    // lock is taken, so readers are not held up by them.
    if (const auto device = plat::DeviceFileSystem::current()) {
        for (const PhoneSystemCandidate& c : PhoneSystemCandidates::all()) {
            const std::string path = std::string("\\kzo\\") + c.decoderFile;
            plat::DeviceEntry entry;
            if (device->entryInfo(path, entry).ok() && !entry.isFolder)
                entries.push_back(std::make_unique<PhoneSystemEntry>(c));
        }
    }
    // The new list is moved in under the lock, and the previous entries are freed in that same
    // step.
    std::lock_guard lock(mutex_);
    entries_ = std::move(entries);
}

int PhoneSystemTable::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(entries_.size());
}

const PhoneSystemEntry* PhoneSystemTable::entryAt(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
    return entries_[static_cast<std::size_t>(index)].get();
}

const PhoneSystemEntry* PhoneSystemTable::current() const {
    std::lock_guard lock(mutex_);
    if (current_ < 0 || current_ >= static_cast<int>(entries_.size())) return nullptr;
    return entries_[static_cast<std::size_t>(current_)].get();
}

PhoneSystemEntry* PhoneSystemTable::current() {
    std::lock_guard lock(mutex_);
    if (current_ < 0 || current_ >= static_cast<int>(entries_.size())) return nullptr;
    return entries_[static_cast<std::size_t>(current_)].get();
}

bool PhoneSystemTable::copyNames(const PhoneSystemEntry* entry, std::string& decoderFile,
                                 std::string& longName) const {
    std::lock_guard lock(mutex_);
    // Matches by address only, so a stale pointer is compared but never dereferenced.
    for (const auto& e : entries_) {
        if (e.get() != entry) continue;
        decoderFile = e->decoderFile();
        longName = e->longName();
        return true;
    }
    return false;
}

int PhoneSystemTable::currentIndex() const {
    std::lock_guard lock(mutex_);
    return current_;
}

void PhoneSystemTable::reported(std::uint8_t* manufacturer, std::uint8_t* model,
                                std::uint8_t* variant) const {
    std::lock_guard lock(mutex_);
    // Any of the pointers may be null, and that value is then skipped.
    if (manufacturer) *manufacturer = manufacturer_;
    if (model) *model = model_;
    if (variant) *variant = variant_;
}

int PhoneSystemTable::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest request = makeRequest(kQueryCommand);
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int PhoneSystemTable::onSystemReport(std::uint8_t manufacturer, std::uint8_t model, std::uint8_t variant,
                                     int notifyObservers) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        // The report counts as changed when any reported id differs, when the matched entry's
        // variant moves, or when the selection moves. For example, a first report matching entry 1
        // sets current_ from -1 to 1 and returns 1.
        if (manufacturer != manufacturer_ || model != model_ || variant != variant_) changed = true;
        manufacturer_ = manufacturer;
        model_ = model;
        variant_ = variant;
        int found = -1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // Only manufacturer and model select an entry; the variant is written into the first
            // match.
            if (entries_[i]->manufacturer() == manufacturer && entries_[i]->model() == model) {
                found = static_cast<int>(i);
                if (entries_[i]->setVariant(variant)) changed = true;
                break;
            }
        }
        if (found != current_) {
            current_ = found;
            changed = true;
        }
    }
    if (!changed) return 0;
    plat::debugf("", "New manufacturer = %d, new model = %d\r\n", manufacturer, model);
    if (notifyObservers) notify(0);
    return 1;
}

int PhoneSystemTable::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    // Replies under three bytes are not taken and release no waiter.
    if (code != kQueryCommand || length < 3 || !data) return 0;
    onSystemReport(data[0], data[1], data[2], 1);
    // Waiters are released even when nothing changed, so a repeated report still answers a query.
    signalWaiters(0);
    return 1;
}

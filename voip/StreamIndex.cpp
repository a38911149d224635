#include "voip/StreamIndex.h"

namespace voip {

std::uint32_t StreamIndex::hashOf(const StreamLookupKey& key) {
    // Streams that share the addresses' numbers and the stream key differ in their full addresses
    // only after an address table overflow: the three numbers spread them well enough.
    // One multiply over the three, its upper half taken (a frame waits for the hash before its look-up).
    const std::uint64_t h = (std::uint64_t(key.sourceAddressNumber) << 32 | key.destinationAddressNumber) ^
                            std::uint64_t(key.streamKey) * 0xBF58476D1CE4E5B9ull;
    return static_cast<std::uint32_t>((h * 0x9E3779B97F4A7C15ull) >> 32);
}

int StreamIndex::find(const VoipStreamEntry* streams, const StreamLookupKey& key) const {
    const std::uint32_t hash = hashOf(key);
    for (std::size_t at = home(hash);; at = (at + 1) & (kSlots - 1)) {
        const Slot& slot = slots_[at];
        if (slot.position < 0) return -1;
        if (slot.hash == hash && key.names(streams[slot.position])) return slot.position;
    }
}

void StreamIndex::add(const VoipStreamEntry* streams, int position) {
    const std::uint32_t hash = hashOf(StreamLookupKey::of(streams[position]));
    std::size_t at = home(hash);
    while (slots_[at].position >= 0)
        at = (at + 1) & (kSlots - 1);
    slots_[at] = Slot{static_cast<std::int16_t>(position), hash};
}

void StreamIndex::remove(const VoipStreamEntry* streams, int position) {
    const std::uint32_t hash = hashOf(StreamLookupKey::of(streams[position]));
    std::size_t gap = home(hash);
    for (;; gap = (gap + 1) & (kSlots - 1)) {
        if (slots_[gap].position < 0) return; // not indexed
        if (slots_[gap].position == position) break;
    }
    // The slots after the freed one move back where their search would otherwise stop short.
    slots_[gap].position = -1;
    for (std::size_t at = (gap + 1) & (kSlots - 1); slots_[at].position >= 0; at = (at + 1) & (kSlots - 1)) {
        const std::size_t want = home(slots_[at].hash);
        const bool reachable = gap <= at ? (want <= gap || want > at) : (want <= gap && want > at);
        if (!reachable) continue;
        slots_[gap] = slots_[at];
        slots_[at].position = -1;
        gap = at;
    }
}

void StreamIndex::clear() {
    slots_.fill(Slot{-1, 0});
}

void StreamIndex::rebuild(const VoipStreamEntry* streams, int first, int end) {
    clear();
    for (int i = first; i < end; ++i)
        add(streams, i);
}

} // namespace voip

#pragma once
// Where each stream of the stream table stands, by what tells streams apart (the addresses' numbers,
// the stream key, the full addresses and ports): a frame finds its stream in one look-up rather than
// a walk over up to 200 entries, which a busy site's capture pays on every frame. The index holds
// positions only; a position found is checked against the table's own entry.

#include "voip/VoipRecords.h"

#include <array>
#include <cstdint>

namespace voip {

class StreamIndex {
public:
    StreamIndex() { clear(); }

    // The position in `streams` of the key's stream; -1 when none is indexed.
    int find(const VoipStreamEntry* streams, const StreamLookupKey& key) const;
    // Indexes the entry at `position` (not indexed yet).
    void add(const VoipStreamEntry* streams, int position);
    // Takes the entry at `position` out of the index.
    void remove(const VoipStreamEntry* streams, int position);
    void clear();
    // Every entry from `first` to before `end` at its position, and nothing else.
    void rebuild(const VoipStreamEntry* streams, int first, int end);

private:
    static constexpr std::size_t kSlots = 512; // more than twice the table's 200 entries
    struct Slot {
        std::int16_t position; // -1: free
        std::uint32_t hash;
    };
    static std::uint32_t hashOf(const StreamLookupKey& key);
    static std::size_t home(std::uint32_t hash) { return hash & (kSlots - 1); }

    std::array<Slot, kSlots> slots_;
};

} // namespace voip

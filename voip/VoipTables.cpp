#include "voip/VoipTables.h"

#include <algorithm>
#include <cstdio>

namespace voip {

VoipTables::VoipTables() { resetTables(); }

void VoipTables::resetTables() {
    listRows.fill(VoipListEntry{});
    listWrite = listOldest = 0;
    listedLines = 0;
    packetList.clear();
    ring.fill(VoipPacketRingEntry{});
    ringOldest = ringNext = 0;
    latestPacketTime = 0.0;
    streams.fill(VoipStreamEntry{});
    streamsFirstUsed = streamsInUse = 0;
    streamIndex.clear();
    silenceClock.reset();
    heardFloor = std::numeric_limits<double>::infinity();
    ++streamsGeneration;
    graph.fill(0.0);
    graphMax = 0.0;
    ++graphGeneration;
}

VoipTables::ArrivalResult VoipTables::arrivalStatistics(bool frequencyMode, double packetHitsWindowMs,
                                                        int graphPoints, bool running) {
    ArrivalResult r;
    graph.fill(0.0);
    graphPoints = std::clamp(graphPoints, 1, kGraphValues);
    int i = ringNext == 0 ? kRingEntries - 1 : ringNext - 1;
    if (i == ringOldest)
        return r;
    while (running) {
        ++r.walked;
        const VoipPacketRingEntry& e = ring[i];
        if (e.packetNumber == 0)
            break;
        // Out-of-order timestamps give negative ages: they count as age 0.
        const double ageSeconds = std::max(0.0, latestPacketTime - e.time);
        const std::uint32_t age = static_cast<std::uint32_t>(std::min(ageSeconds * 1000.0, 4.0e9));
        if (!(selection.selected && e.streamKey != selection.streamKey)) {
            ++r.hits;
            if (!frequencyMode) {
                if (age > packetHitsWindowMs)
                    break;
                if (age < packetHitsWindowMs) {
                    r.largestAgeMs = std::max(r.largestAgeMs, age);
                    int bin = static_cast<int>((packetHitsWindowMs - age) / packetHitsWindowMs * graphPoints);
                    bin = std::clamp(bin, 0, graphPoints - 1);
                    graph[bin] += 1.0;
                    r.largestBin = std::max(r.largestBin, graph[bin]);
                }
            } else {
                if (age > 4096)
                    break;
                r.largestAgeMs = std::max(r.largestAgeMs, age);
                // Entries of 500 bytes or more weigh 1 when no stream is selected.
                const double weight = (selection.selected || e.wireLength < 500) ? 500.0 : 1.0;
                const int bin = std::min<int>(static_cast<int>(age / 2), kGraphValues - 1);
                graph[bin] += weight;
                r.largestBin = std::max(r.largestBin, graph[bin]);
            }
        }
        i = i == 0 ? kRingEntries - 1 : i - 1;
        if (i == ringOldest)
            break;
    }
    return r;
}

void VoipTables::formatStreamInfo(int index, std::string& text1, std::string& text2) const {
    text1.clear();
    text2.clear();
    if (index < 0 || index >= kStreams)
        return;
    const VoipStreamEntry& s = streams[index];
    const double gap = s.averageGapMs();
    const double rate = gap > 0.0 ? 1.0 / gap * 1000.0 : 0.0;
    char text[256];
    std::snprintf(text, sizeof text, "%s:%s\n%s:%s\n%.3f(s)\n%3.2fms (%s%.0fHz)", s.sourceAddress,
                  s.sourcePortText, s.destinationAddress, s.destinationPortText, s.lastTime - s.firstTime, gap,
                  gap < 1.0 ? "<" : "", rate);
    text1 = text;
    text2 = s.typeText;
}

void VoipTables::selectStream(int index) {
    selection = SelectedStream{};
    if (index < 0 || index >= kStreams)
        return;
    const VoipStreamEntry& s = streams[index];
    selection.stream = StreamLookupKey::of(s);
    selection.firstTime = s.firstTime;
    selection.lastTime = s.lastTime;
    selection.latestMs = s.latestMs;
    selection.streamKey = s.streamKey;
    selection.selected = true;
    selection.averageGapMs = s.averageGapMs();
}

int VoipTables::findStream(const StreamLookupKey& key) const {
    return streamIndex.find(streams.data(), key);
}

void VoipTables::placeStream(int position) {
    streamIndex.add(streams.data(), position);
    streamsInUse = position + 1;
    heardFloor = std::min(heardFloor, streams[static_cast<std::size_t>(position)].heard.at);
}

int VoipTables::streamGivingWay(const Heard& now) {
    // A look for the stream silent longest only once one may be silent long enough: a busy capture
    // makes a new stream on a full table for nearly every frame of its streams beyond 200. The clock
    // never goes back, so the stream heard first of all is heard at the lowest reading.
    if (now.at - heardFloor >= kSilentSeconds) {
        int oldest = -1, next = -1; // the two heard longest ago
        const auto heardBefore = [&](int a, int b) {
            return streams[static_cast<std::size_t>(a)].heard.order <
                   streams[static_cast<std::size_t>(b)].heard.order;
        };
        for (int i = streamsFirstUsed; i < streamsInUse; ++i) {
            if (oldest < 0 || heardBefore(i, oldest)) {
                next = oldest;
                oldest = i;
            } else if (next < 0 || heardBefore(i, next)) {
                next = i;
            }
        }
        const double oldestHeard = streams[static_cast<std::size_t>(oldest)].heard.at;
        if (now.at - oldestHeard >= kSilentSeconds) {
            // Once it is gone, the next oldest is the table's oldest.
            heardFloor = next < 0 ? std::numeric_limits<double>::infinity()
                                  : streams[static_cast<std::size_t>(next)].heard.at;
            return oldest;
        }
        heardFloor = oldestHeard;
    }
    // The fewest packets, the rearmost of equals (the newest of them). One goes for each newcomer:
    // dropping every trailing stream of the smallest count at once would empty a full table of
    // one-packet streams for each new stream, and a capture with more stream keys than entries would
    // never keep one. Every entry of a full table has a packet: one on the last entry is the smallest.
    int fewest = streamsInUse - 1;
    if (streams[static_cast<std::size_t>(fewest)].packets > 1)
        for (int i = fewest - 1; i >= streamsFirstUsed; --i)
            if (streams[static_cast<std::size_t>(i)].packets <
                streams[static_cast<std::size_t>(fewest)].packets)
                fewest = i;
    return fewest;
}

void VoipTables::dropStream(int position) {
    if (position < streamsFirstUsed || position >= streamsInUse) return;
    if (position == streamsInUse - 1) {
        streamIndex.remove(streams.data(), position);
        --streamsInUse;
        return;
    }
    std::move(streams.begin() + position + 1, streams.begin() + streamsInUse, streams.begin() + position);
    --streamsInUse;
    reindexStreams();
}

void VoipTables::reindexStreams() {
    streamIndex.rebuild(streams.data(), streamsFirstUsed, streamsInUse);
}

} // namespace voip

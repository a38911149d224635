#pragma once
// What the capture worker fills and the VoIP screen draws: the packet-list ring, the packet ring, the
// stream table, the selection, the counters and texts, the graph values and the audio scope. One mutex
// guards it all: the worker holds it while it writes a record's results, the screen while it reads
// (`read`), so the screen always sees whole records. Nothing here blocks on the UI.

#include "voip/AudioScopeTrace.h"
#include "voip/SilenceClock.h"
#include "voip/StreamIndex.h"
#include "voip/VoipRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <string>

namespace voip {

// The texts the worker writes for the screen (buttons, captions and status lines).
enum class VoipText {
    StartButton, LoadButton, CaptureButton, FileName, StartTime, ElapsedTime, FilterCaption,
    PacketsReceived, StreamsReceived, BytesReceived, CapturedCaption, CapturedCount, FrameType,
    Fundamental, GraphCaptionLeft, GraphCaptionRight, AdapterLabel, StreamInfo1, StreamInfo2, Count
};

class VoipTables {
public:
    static constexpr int kListRows = 500;
    static constexpr int kRingEntries = 10000;
    static constexpr int kStreams = 200;
    // On a full table a stream silent this long (by the silence clock) gives way first.
    static constexpr double kSilentSeconds = 10.0;
    static constexpr int kPacketListLines = 1000;
    static constexpr int kGraphValues = 2048;
    static constexpr int kScopeSamples = 400;

    VoipTables();

    // The place after `i` in a ring of `size` places (a compare where a remainder costs a multiply and
    // shifts, on every frame).
    static constexpr int following(int i, int size) { return i + 1 == size ? 0 : i + 1; }

    // Empties the rings, the stream table, the packet list and the graph (the screen's Clear).
    void resetTables();

    // Runs `f(tables)` under the lock.
    template <class F> decltype(auto) read(F&& f) const {
        std::lock_guard lock(mutex_);
        return f(*this);
    }
    template <class F> decltype(auto) write(F&& f) {
        std::lock_guard lock(mutex_);
        return f(*this);
    }
    // The lock, held over a run of changes (the capture worker's QuickScan holds it over a few hundred
    // frames rather than taking it for each).
    std::unique_lock<std::mutex> hold() { return std::unique_lock(mutex_); }

    // Outputs of the arrival statistics.
    struct ArrivalResult {
        double largestBin = 0.0;
        std::uint32_t walked = 0;
        std::uint32_t hits = 0;
        std::uint32_t largestAgeMs = 0;
    };
    // Fills the graph values from the packet ring (call with the lock held). In Frequency mode 2-ms
    // bins over 4,096 ms; else Packet Hits over its window on `graphPoints` points. Every bin index is
    // clamped to the graph.
    ArrivalResult arrivalStatistics(bool frequencyMode, double packetHitsWindowMs, int graphPoints,
                                    bool running = true);
    // The two status texts of the stream at `index` of the table (negative: none) (lock held).
    void formatStreamInfo(int index, std::string& text1, std::string& text2) const;
    // Selects the stream at `index` of the table, or none (lock held).
    void selectStream(int index);
    // The position of the stream with the key in the table, -1 when it has none (lock held).
    int findStream(const StreamLookupKey& key) const;
    // The entry at `position` (streamsInUse, the entries from there on dropped first) is indexed as
    // its key's stream, and the table ends after it (lock held).
    void placeStream(int position);
    // The entry at `position` leaves the table; the entries behind it move up one place (lock held).
    void dropStream(int position);
    // The stream that makes room on a full table for a new one heard `now`: the stream heard longest
    // ago (by the order the records came) once it has been silent kSilentSeconds or more by the silence
    // clock, else the one with the fewest packets, the rearmost of equals (lock held; a deviation: see
    // the list in docs/architecture.md).
    int streamGivingWay(const Heard& now);
    // A stream of the table had a packet `now`, now its `heard` (lock held).
    void streamHeard(const Heard& now) { heardFloor = std::min(heardFloor, now.at); }
    // After the entries changed places (a sort), the index follows (lock held).
    void reindexStreams();

    // Packet-list ring.
    std::array<VoipListEntry, kListRows> listRows;
    int listWrite = 0;
    int listOldest = 0;
    std::uint32_t listedLines = 0;
    // The packet list as shown (at most 1,000 lines), appended from the ring every 1.5 s.
    std::deque<VoipListRow> packetList;
    // Packet ring.
    std::array<VoipPacketRingEntry, kRingEntries> ring;
    int ringOldest = 0;
    int ringNext = 0;
    double latestPacketTime = 0.0;
    // Stream table.
    std::array<VoipStreamEntry, kStreams> streams;
    int streamsFirstUsed = 0;
    int streamsInUse = 0;
    std::uint32_t streamsGeneration = 0; // raised whenever the stream list should be refreshed
    StreamIndex streamIndex;             // kept by the functions above and resetTables
    // The clock the streams' silence is told by: one reading for each record, in the order they came.
    SilenceClock silenceClock;
    // No stream of the table was last heard before this reading of the silence clock (kept by
    // placeStream, streamHeard and streamGivingWay): a new stream less than kSilentSeconds after it
    // needs no look for a silent one.
    double heardFloor = std::numeric_limits<double>::infinity();
    SelectedStream selection;
    // Counters.
    std::uint32_t packetsSeen = 0;
    std::uint32_t packetsListed = 0;
    std::uint32_t bytesReceived = 0;
    std::uint32_t streamsReceived = 0;
    std::uint32_t packetsWritten = 0;
    int spinner = 0;
    // Texts.
    std::array<std::string, static_cast<int>(VoipText::Count)> texts;
    std::string& text(VoipText t) { return texts[static_cast<int>(t)]; }
    const std::string& text(VoipText t) const { return texts[static_cast<int>(t)]; }
    // Graph.
    std::array<double, kGraphValues> graph{};
    double graphMax = 0.0;
    std::uint32_t graphGeneration = 0;
    // Audio scope.
    AudioScopeTrace scope;
    std::uint32_t scopeGeneration = 0; // raised whenever the scope filled up or was cleared
    // The capture file's save: none waits, the worker closed a capture to be saved (`Ready`), or the
    // screen offers its save (`Offered`, until it is saved or a new capture starts).
    enum class CaptureSave { None, Ready, Offered };
    CaptureSave captureSave = CaptureSave::None;

private:
    mutable std::mutex mutex_;
};

} // namespace voip

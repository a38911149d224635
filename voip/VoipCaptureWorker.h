#pragma once
// The capture and analysis worker of the VoIP analyzer: one run takes Ethernet frames live from the
// network adapter or from a PCAP file being replayed, and for every frame writes it to the capture file
// when capturing, dissects and names it, applies the receive filters, lists it, keeps its stream's
// statistics and, for the selected stream while listening, decodes its payload into the play buffers.
// Between buffers it refreshes the counters, the packet list, the graphs and the elapsed time.
//
// Everything it fills lives in VoipTables (under its lock); it reads the screen's choices from
// VoipOptions and reaches the screen only through `Screen`, whose calls never wait for the UI thread.

#include "voip/AudioFilter.h"
#include "voip/CaptureRecord.h"
#include "voip/FrameInfo.h"
#include "voip/PcapWriter.h"
#include "voip/ReplayPacing.h"
#include "voip/SpectrumFFT.h"
#include "voip/VoipOptions.h"
#include "voip/VoipTables.h"
#include "voip/WorkerClock.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace voip {

class AdapterAccess;
class PcapReader;

class VoipCaptureWorker {
public:
    // What the run asks of its screen; called on the worker thread.
    class Screen {
    public:
        virtual ~Screen() = default;
        // An error message for a message box (posted, never waited for).
        virtual void showMessage(const std::string& text) = 0;
        // The screen's worker stop request.
        virtual bool stopRequested() = 0;
        // A play buffer is ready: µ-law bytes at the play sample rate, filled for the listening numbered
        // `listening` (the options' play-buffer reset count it was filled under).
        virtual void play(const std::uint8_t* bytes, std::size_t length, std::uint32_t listening) = 0;
        // The run has ended (the screen's "worker finished").
        virtual void runEnded() = 0;
        // The replay path: reopen the chosen file for a looped replay.
        virtual bool reopenReplay(PcapReader& reader) = 0;
    };

    static constexpr std::size_t kPlayBufferBytes = 16000;
    static constexpr std::size_t kMaxPlayPayload = 1500;

    VoipCaptureWorker(VoipTables& tables, VoipOptions& options, Screen& screen);

    // The live source (null: none) and the replay reader.
    void setAdapter(AdapterAccess* adapter) { adapter_ = adapter; }
    void setReader(PcapReader* reader) { reader_ = reader; }
    // The clock a paced replay waits by and a live buffer's receipt is read from (the host's unless a
    // test gives its own).
    void setClock(WorkerClock& clock) { clock_ = &clock; }
    // The host folder where capture files go (empty: the first of \USB, \CF, \kzo on the device).
    void setCaptureFolder(std::filesystem::path folder) { captureFolder_ = std::move(folder); }
    // The capture file of the last capture and its save name.
    const std::filesystem::path& captureFile() const { return captureFile_; }
    const std::string& saveName() const { return saveName_; }

    // One run (the worker body); returns when it ends.
    void run();

    // One record of the receive buffer through the pipeline (the benchmark and tests drive it).
    void processRecord(const std::uint8_t* record);
    // One frame through the pipeline: written to the capture file, dissected, filtered, listed and
    // counted to its stream.
    void processFrame(const CaptureRecordHeader& h, const std::uint8_t* frame);
    // Resets the per-run counters and timers (at the start of a run and of each pass of a looped
    // replay; the play buffers go on, as the listening does).
    void startRun();
    void periodicTasks(bool force = false);

private:
    bool startOfRun();
    void endOfRun();
    bool replayStep(std::uint32_t& delivered);
    // The capture records of the receive buffer's first `delivered` bytes; PCAP records in place.
    void processReceived(std::uint32_t delivered);
    void processPcapRecords(std::span<const std::uint8_t> records);
    // A paced replay waits until the record is due.
    void pace(double recordMs);
    bool filterMatches(const FrameInfo& f, bool& candidate) const;
    // The Ports, IP addresses and chosen-kinds filters (not Filter All).
    bool chosenFilterMatches(const FrameInfo& f, bool& candidate) const;
    // Both with the tables held; `updateStream` tells whether the frame is the selected stream's.
    void listFrame(VoipTables& t, const FrameInfo& f, const CaptureRecordHeader& h, double time);
    // `heard`: when the frame came, by the silence clock.
    bool updateStream(VoipTables& t, FrameInfo& f, const CaptureRecordHeader& h, double time, const Heard& heard);
    // `resets` is the screen's count of play buffer resets as it was when the frame was found to be the
    // selected stream's.
    void listen(const FrameInfo& f, const std::uint8_t* frame, std::uint32_t capturedLength, std::uint32_t resets);
    void appendPlayBytes(const std::uint8_t* bytes, std::size_t length);
    void captureControl();
    void openCaptureFile();
    void writtenCountText();
    void spectrum();
    void payloadGraph();
    void appendPacketList();
    void elapsedText();

    // The tables, through the hold of a run of frames when the worker has one, else under their lock.
    template <class F> decltype(auto) writeTables(F&& f) {
        if (tablesHeld_)
            return f(tables_);
        return tables_.write(std::forward<F>(f));
    }
    template <class F> decltype(auto) readTables(F&& f) {
        if (tablesHeld_)
            return f(std::as_const(tables_));
        return tables_.read(std::forward<F>(f));
    }
    static constexpr int kFramesPerHold = 256;

    VoipTables& tables_;
    bool tablesHeld_ = false;
    VoipOptions& options_;
    Screen& screen_;
    AdapterAccess* adapter_ = nullptr;
    PcapReader* reader_ = nullptr;
    std::filesystem::path captureFolder_;
    std::filesystem::path captureFile_;
    std::string saveName_;
    PcapWriter writer_;

    std::vector<std::uint8_t> receive_;
    AudioFilter filter_;
    SpectrumFFT fft_;
    int level_ = 1;
    int levelGain_ = -1;
    bool active_ = false;
    bool started_ = false; // the run got past its start (a start time is shown)
    bool replaying_ = false;
    // Pacing, and the file time a replay shows.
    WorkerClock* clock_ = &WorkerClock::host();
    ReplayPacing pacing_;
    bool haveFirstRecord_ = false;
    double firstRecordMs_ = 0.0;
    double lastRecordMs_ = 0.0;
    // The host's receive time of the live buffer being taken (seconds of clock_).
    double receivedAtSeconds_ = 0.0;
    // Periodic task clocks (ms) and the values last shown.
    std::uint64_t startTick_ = 0;
    std::uint64_t lastCounters_ = 0, lastList_ = 0, lastStreams_ = 0, lastGraph_ = 0, lastSpectrum_ = 0,
                  lastStreamsText_ = 0, lastBytesText_ = 0, lastElapsed_ = 0, lastFrameType_ = 0;
    std::uint64_t intervalsSeenAt_ = 0; // the clock's reading at the last look at the intervals
    std::uint32_t shownPackets_ = ~0u, shownStreams_ = ~0u, shownBytes_ = ~0u, shownWritten_ = ~0u;
    double lastLatest_ = -1.0;
    // Play buffers.
    std::array<std::array<std::uint8_t, kPlayBufferBytes>, 3> play_{};
    std::size_t playLength_ = 0;
    int playIndex_ = 0;
    std::uint32_t playResets_ = 0; // the screen's reset count the play buffers were filled under
    FrameInfo frame_;
};

} // namespace voip

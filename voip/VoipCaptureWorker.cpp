#include "voip/VoipCaptureWorker.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceClock.h"
#include "platform/base/DeviceFileSystem.h"
#include "voip/AdapterAccess.h"
#include "voip/FormatText.h"
#include "voip/FrameDissector.h"
#include "voip/PacketClassifier.h"
#include "voip/PcapReader.h"
#include "voip/ProtocolNames.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace voip {

namespace {

std::uint64_t nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The same clock to the kernel's tick: read after every record of a replay, where the precise clock's
// read cost a tenth of the frame's time; the periodic tasks' intervals are hundreds of ms.
std::uint64_t coarseNowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000u + static_cast<std::uint64_t>(t.tv_nsec) / 1000000u;
}

// A name into a text field, cut to fit.
template <std::size_t N> void copyName(char (&to)[N], const char* from) {
    std::size_t n = 0;
    for (; from && from[n] && n + 1 < N; ++n)
        to[n] = from[n];
    to[n] = 0;
}

// The count of a capture that stopped: no spinner frame, as the run's end shows it.
void stoppedCountText(VoipTables& t) {
    t.text(VoipText::CapturedCount) = format(": %-u", t.packetsWritten);
}

std::string localStartTime() {
    const plat::SystemTime now = plat::DeviceClock::instance().getLocalTime();
    return format("%4.0d-%0.2d-%0.2d %0.2d:%0.2d:%0.2d.%0.3d", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond, now.wMilliseconds);
}

} // namespace

VoipCaptureWorker::VoipCaptureWorker(VoipTables& tables, VoipOptions& options, Screen& screen)
    : tables_(tables), options_(options), screen_(screen), receive_(kReceiveBufferBytes) {}

void VoipCaptureWorker::startRun() {
    writeTables([](VoipTables& t) {
        t.packetsSeen = t.packetsListed = t.bytesReceived = t.streamsReceived = 0;
        t.spinner = 0;
        t.silenceClock.newRun();
    });
    haveFirstRecord_ = false;
    pacing_.restart();
    started_ = true;
    startTick_ = nowMs();
    lastCounters_ = lastList_ = lastStreams_ = lastGraph_ = lastSpectrum_ = lastStreamsText_ =
        lastBytesText_ = lastElapsed_ = coarseNowMs();
    shownPackets_ = shownStreams_ = shownBytes_ = shownWritten_ = ~0u;
}

bool VoipCaptureWorker::startOfRun() {
    replaying_ = options_.replaying.load();
    if (!replaying_) {
        writeTables([](VoipTables& t) {
            t.text(VoipText::StartButton) = "Stop Receiving";
            t.text(VoipText::FileName) = "Live Data";
        });
        if (adapter_ && !adapter_->driverLoaded())
            adapter_->openAdapter();
        if (adapter_)
            writeTables([&](VoipTables& t) { t.text(VoipText::AdapterLabel) = adapter_->label(); });
    } else {
        if (!reader_ || !reader_->isOpen()) {
            screen_.showMessage("Error! Unable to open the PCAP input file");
            return false;
        }
        std::string message;
        if (!reader_->load(message)) {
            screen_.showMessage(message);
            return false;
        }
    }
    if (!options_.all && !options_.portsMode && !options_.ipsMode && !options_.notEthernet2 && !options_.voipPorts &&
        !options_.suspect) {
        options_.all = true;
        options_.http = false;
        options_.ignoreArps = false;
    }
    startRun();
    playLength_ = 0;
    playIndex_ = 0;
    std::string caption;
    if (options_.all) {
        caption = "Filter All ";
    } else if (options_.portsMode) {
        caption = "Filter By Specific Ports ";
    } else if (options_.ipsMode) {
        caption = "Filter By Specific IP Addr ";
    } else {
        if (options_.voipPorts)
            caption += "VoIP Ports-";
        if (options_.http)
            caption += "HTTP-";
        if (options_.suspect)
            caption += "Suspect-";
        if (options_.notEthernet2)
            caption += "NotEth2-";
    }
    if (options_.ignoreArps)
        caption += "NoARPs";
    const bool capturing = options_.capturing.load();
    int mode = options_.graphMode.load();
    if (mode != 0 && mode != 1)
        options_.graphMode = mode = 2;
    writeTables([&](VoipTables& t) {
        t.text(VoipText::StartTime) = localStartTime();
        t.text(VoipText::ElapsedTime) = "--";
        t.text(VoipText::FilterCaption) = caption;
        t.text(VoipText::CapturedCaption) = capturing ? "Packets Captured" : " ";
        t.text(VoipText::CapturedCount) = capturing ? ": 0" : " ";
        t.text(VoipText::GraphCaptionLeft) = mode == 0 ? "0" : "0 s";
        t.text(VoipText::GraphCaptionRight) = mode == 0 ? "250 Hz" : "0 s";
    });
    levelGain_ = options_.gainPosition.load();
    level_ = levelClass(levelGain_);
    filter_.set(AudioFilter::HighPass, AudioFilter::kWorkerCutOff, AudioFilter::kWorkerQ, AudioFilter::kWorkerGainDb);
    return options_.receiving.load();
}

void VoipCaptureWorker::run() {
    if (active_)
        return;
    active_ = true;
    started_ = false;
    if (startOfRun()) {
        while (options_.receiving.load()) {
            // QuickScan takes the records the reader's window holds whole where they lie, thousands at a
            // step, as live capture takes what the driver delivered. A paced replay takes one record a
            // step, so the periodic tasks and a stop are seen between records that are seconds apart;
            // so does a record that needs the window refilled, or that the reader refuses.
            const std::span<const std::uint8_t> inPlace =
                replaying_ && options_.quickScan.load() && reader_ && reader_->isOpen()
                    ? reader_->takeWholeRecords(kReceiveBufferBytes)
                    : std::span<const std::uint8_t>{};
            if (!inPlace.empty()) {
                processPcapRecords(inPlace);
            } else {
                std::uint32_t delivered = 0;
                if (replaying_) {
                    if (!replayStep(delivered))
                        break;
                } else {
                    plat::PacketAdapter* adapter = adapter_ ? adapter_->adapter() : nullptr;
                    if (!adapter || !adapter->receive(receive_.data(), kReceiveBufferBytes, delivered))
                        break;
                    receivedAtSeconds_ = clock_->nowMs() / 1000.0;
                }
                if (delivered > kReceiveBufferBytes)
                    break;
                processReceived(delivered);
            }
            periodicTasks();
            if (screen_.stopRequested())
                break;
        }
    }
    endOfRun();
}

void VoipCaptureWorker::processReceived(std::uint32_t delivered) {
    // Every record that starts below the delivered count is taken, an empty one (captured length 0,
    // delivered as 16 bytes) too; nothing is read past the record's own captured bytes.
    std::size_t offset = 0;
    while (offset < delivered && options_.receiving.load()) {
        if (offset + kRecordHeaderBytes > kReceiveBufferBytes)
            break;
        const CaptureRecordHeader h = readRecordHeader(receive_.data() + offset);
        // A record the buffer does not hold whole is not read; nor one that would not move on.
        const std::size_t next = nextRecordOffset(offset, h);
        if (offset + h.headerLength + std::size_t(h.capturedLength) > kReceiveBufferBytes || next <= offset)
            break;
        processFrame(h, receive_.data() + offset + h.headerLength);
        offset = next;
    }
}

void VoipCaptureWorker::processPcapRecords(std::span<const std::uint8_t> records) {
    // The reader gave records it holds whole: each header's length leads to the next. The tables are
    // held over kFramesPerHold frames at a time (a few tens of microseconds, which a screen's read waits
    // at most); never while a frame may wait: paced, where its pacing sleeps, listening, where it may
    // hand the sound output a buffer and wait for it to take it, or capturing, where it goes to a file
    // on a card.
    auto mayHold = [this] {
        return options_.quickScan.load() && !options_.listen.load() && !options_.capturing.load() &&
               !options_.captureQueued.load();
    };
    const std::uint8_t* at = records.data();
    const std::uint8_t* const end = at + records.size();
    while (at < end && options_.receiving.load()) {
        std::unique_lock<std::mutex> held;
        if (mayHold()) {
            held = tables_.hold();
            tablesHeld_ = true;
        }
        for (int n = 0; n < kFramesPerHold && at < end && options_.receiving.load(); ++n) {
            if (tablesHeld_ && !mayHold())
                break; // let go first
            const CaptureRecordHeader h = PcapReader::recordHeader(at);
            processFrame(h, at + h.headerLength);
            at += h.headerLength + std::size_t{h.capturedLength};
        }
        tablesHeld_ = false;
    }
}

bool VoipCaptureWorker::replayStep(std::uint32_t& delivered) {
    std::string message;
    auto read = [&](std::uint32_t packetNumber) {
        return reader_->readRecord(receive_.data(), delivered, packetNumber, message);
    };
    PcapReader::Step step =
        reader_ && reader_->isOpen()
            ? read(readTables([](const VoipTables& t) { return t.packetsSeen + 1; }))
            : PcapReader::Step::End;
    if (step == PcapReader::Step::End) {
        periodicTasks(true);
        if (!options_.loop || !reader_ || !screen_.reopenReplay(*reader_))
            return false;
        writeTables([](VoipTables& t) { t.resetTables(); });
        if (!reader_->load(message)) {
            screen_.showMessage(message);
            return false;
        }
        startRun();
        step = read(1);
    }
    if (step != PcapReader::Step::Record) {
        if (!message.empty())
            screen_.showMessage(message);
        return false;
    }
    return true;
}

void VoipCaptureWorker::pace(double recordMs) {
    if (!haveFirstRecord_) {
        haveFirstRecord_ = true;
        firstRecordMs_ = recordMs;
    }
    if (options_.quickScan) {
        // No clock is read per frame: a later switch to a paced replay starts its clock anew.
        pacing_.restart();
        return;
    }
    // Waits in short steps, so a stop is seen at once.
    double now = clock_->nowMs();
    const double due = pacing_.dueMs(recordMs, now);
    while (now < due && options_.receiving.load()) {
        clock_->sleepFor(std::min(due - now, 50.0));
        now = clock_->nowMs();
    }
}

void VoipCaptureWorker::processRecord(const std::uint8_t* record) {
    const CaptureRecordHeader h = readRecordHeader(record);
    processFrame(h, record + h.headerLength);
}

void VoipCaptureWorker::processFrame(const CaptureRecordHeader& h, const std::uint8_t* frame) {
    const double time = h.seconds + h.microseconds * 1e-6;
    if (replaying_) {
        pace(time * 1000.0);
        lastRecordMs_ = time * 1000.0;
    }
    // Every frame goes to the capture file before filtering.
    if (options_.capturing && writer_.isOpen()) {
        std::uint8_t header[kRecordHeaderBytes];
        writeRecordHeader(header, h);
        if (writer_.write(header, frame, h.capturedLength))
            writeTables([](VoipTables& t) { ++t.packetsWritten; });
    }
    FrameInfo& f = frame_;
    // The frame's texts are made only where they are needed: the address filter, a new stream, and
    // the packet-list lines when they are shown.
    const bool ipsMode = !options_.all && !options_.portsMode && options_.ipsMode;
    const DissectOptions dissect{options_.all.load(), options_.notEthernet2.load(), ipsMode};
    dissectFrame(frame, h.capturedLength, dissect, f);
    if (f.frameTypeLine) {
        lastFrameType_ = coarseNowMs();
        writeTables([&](VoipTables& t) { t.text(VoipText::FrameType) = f.frameTypeLine; });
    }
    bool candidate = false;
    const bool match = filterMatches(f, candidate);
    if (match || candidate) {
        PortNamingInput naming{f.sourcePort, f.destinationPort, f.ipProtocol, f.payload, f.payloadLength};
        f.serviceIndex = serviceByPort(naming, f.serviceIndex);
        if (f.serviceIndex == kZrtp) {
            f.zrtp = true;
            lastFrameType_ = coarseNowMs();
            writeTables([](VoipTables& t) { t.text(VoipText::FrameType) = "ZRTP"; });
        }
    }
    bool listed = match;
    if (!match) {
        if (options_.suspect && isVoIPPort(f.sourcePort, f.destinationPort)) {
            f.serviceIndex = kSuspect;
            listed = true;
        } else if (options_.voipPorts &&
                   (f.serviceIndex > kSpTree ||
                    (options_.http && (f.sourcePort == 80 || f.destinationPort == 80 || f.sourcePort == 443 ||
                                       f.destinationPort == 443)))) {
            listed = true;
        } else if (options_.notEthernet2 && f.notEthernet2) {
            listed = true;
        }
    }
    // One hold of the tables per frame: the counters, the lists and the stream.
    bool listenNow = false;
    std::uint32_t resets = 0;
    writeTables([&](VoipTables& t) {
        ++t.packetsSeen;
        t.bytesReceived += h.wireLength;
        // Every record moves the silence clock, listed or not.
        const Heard heard =
            replaying_ ? t.silenceClock.replayed(time) : t.silenceClock.received(receivedAtSeconds_);
        if (listed) {
            listFrame(t, f, h, time);
            listenNow = updateStream(t, f, h, time, heard);
            // Read with the selection: the screen moves the selection before it resets the play buffers.
            if (listenNow)
                resets = options_.playBufferResets.load();
        }
    });
    if (listenNow && options_.listen)
        listen(f, frame, h.capturedLength, resets);
    captureControl();
}

bool VoipCaptureWorker::filterMatches(const FrameInfo& f, bool& candidate) const {
    candidate = false;
    // Filter All, the usual choice, asks nothing of the frame.
    bool match = options_.all || chosenFilterMatches(f, candidate);
    if (f.arp && options_.ignoreArps)
        match = candidate = false;
    return match;
}

bool VoipCaptureWorker::chosenFilterMatches(const FrameInfo& f, bool& candidate) const {
    bool match = false;
    if (options_.portsMode) {
        if (f.sourcePort != 0 && f.destinationPort != 0)
            for (const auto& port : options_.filterPorts) {
                const std::uint32_t p = port.load();
                if (p != 0 && (p == f.sourcePort || p == f.destinationPort))
                    match = true;
            }
    } else if (options_.ipsMode) {
        const std::string text = options_.filterText();
        match = text == f.sourceAddress || text == f.destinationAddress;
    } else {
        candidate = options_.notEthernet2 || options_.suspect || options_.voipPorts;
    }
    return match;
}

void VoipCaptureWorker::listFrame(VoipTables& t, const FrameInfo& f, const CaptureRecordHeader& h, double time) {
    ++t.packetsListed;
    VoipListEntry& row = t.listRows[t.listWrite];
    row.lineNumber = ++t.listedLines;
    row.source = f.textSource;
    row.typeIndex = f.typeIndex;
    row.serviceIndex = f.serviceIndex;
    row.wireLength = h.wireLength;
    t.listWrite = VoipTables::following(t.listWrite, VoipTables::kListRows);
    if (t.listWrite == t.listOldest)
        t.listOldest = VoipTables::following(t.listOldest, VoipTables::kListRows);

    VoipPacketRingEntry& e = t.ring[t.ringNext];
    e.packetNumber = t.packetsSeen;
    e.typeIndex = f.typeIndex;
    e.typeValue = f.etherType;
    e.sourceAddressNumber = f.sourceAddressNumber;
    e.destinationAddressNumber = f.destinationAddressNumber;
    e.sourcePort = f.sourcePort;
    e.destinationPort = f.destinationPort;
    e.serviceIndex = f.serviceIndex;
    e.seconds = h.seconds;
    e.microseconds = h.microseconds;
    e.time = time;
    e.capturedLength = h.capturedLength;
    e.wireLength = h.wireLength;
    e.streamKey = f.streamKey;
    if (time > t.latestPacketTime)
        t.latestPacketTime = time;
    t.ringNext = VoipTables::following(t.ringNext, VoipTables::kRingEntries);
    if (t.ringNext == t.ringOldest)
        t.ringOldest = VoipTables::following(t.ringOldest, VoipTables::kRingEntries);
}

bool VoipCaptureWorker::updateStream(VoipTables& t, FrameInfo& f, const CaptureRecordHeader& h, double time,
                                     const Heard& heard) {
    const StreamLookupKey key = StreamLookupKey::of(f);
    const int found = t.findStream(key);
    if (found >= 0) {
        VoipStreamEntry& s = t.streams[found];
        ++s.packets;
        s.lastSeconds = h.seconds;
        s.lastMicroseconds = h.microseconds;
        s.lastTime = time;
        s.heard = heard;
        t.streamHeard(heard);
        s.latestMs = time * 1000.0;
        s.totalCapturedBytes += h.capturedLength;
        s.lastWireLength = h.wireLength;
        s.totalWireBytes += h.wireLength;
        SelectedStream& sel = t.selection;
        if (sel.selected && sel.stream.names(s)) {
            sel.firstTime = s.firstTime;
            sel.lastTime = s.lastTime;
            sel.latestMs = s.latestMs;
            sel.streamKey = s.streamKey;
            sel.seen = true;
            sel.averageGapMs = s.averageGapMs();
            return true;
        }
        return false;
    }
    ++t.streamsReceived;
    int at = t.streamsInUse;
    if (t.streamsInUse >= VoipTables::kStreams) {
        // Full: one stream makes room (see the deviations list in docs/architecture.md) and the new one
        // comes in at the end.
        t.dropStream(t.streamGivingWay(heard));
        at = t.streamsInUse;
    }
    VoipStreamEntry& s = t.streams[at];
    s = VoipStreamEntry{};
    s.packets = 1;
    // The texts the stream list shows, made straight into the entry (a busy capture makes streams by
    // the hundred thousand): its addresses and ports; the MAC texts are not shown.
    makeFrameTexts(f.textSource, {nullptr, nullptr, s.sourceAddress, s.destinationAddress, s.sourcePortText,
                                  s.destinationPortText});
    if (!f.hasPortTexts) s.sourcePortText[0] = s.destinationPortText[0] = 0;
    copyName(s.typeText, protocolName(f.typeIndex));
    s.typeValue = f.etherType;
    s.sourceAddressNumber = f.sourceAddressNumber;
    s.destinationAddressNumber = f.destinationAddressNumber;
    s.sourcePort = f.sourcePort;
    s.destinationPort = f.destinationPort;
    copyName(s.serviceText, protocolName(f.serviceIndex));
    s.firstSeconds = s.lastSeconds = h.seconds;
    s.firstMicroseconds = s.lastMicroseconds = h.microseconds;
    s.firstTime = s.lastTime = time;
    s.heard = heard;
    s.latestMs = time * 1000.0;
    s.totalCapturedBytes = h.capturedLength;
    s.lastWireLength = h.wireLength;
    s.totalWireBytes = h.wireLength;
    s.streamKey = f.streamKey;
    s.identity = key.identity;
    t.placeStream(at);
    ++t.streamsGeneration;
    return false;
}

void VoipCaptureWorker::listen(const FrameInfo& f, const std::uint8_t* frame, std::uint32_t capturedLength,
                               std::uint32_t resets) {
    // A listening stopped or restarted since the frame was matched: the frame is the one before's.
    if (options_.playBufferResets.load() != resets)
        return;
    // The first frame of a new listening: what the buffers hold was the listening before's.
    if (resets != playResets_) {
        playResets_ = resets;
        playLength_ = 0;
        playIndex_ = 0;
    }
    const int gain = options_.gainPosition.load();
    if (gain != levelGain_) {
        levelGain_ = gain;
        level_ = levelClass(gain);
    }
    const std::uint8_t* payload = nullptr;
    std::size_t length = 0;
    if (f.ipProtocol == 6 || f.ipProtocol == 132) {
        payload = f.payload;
        length = f.payloadLength;
    } else if (f.ipProtocol == 17) {
        payload = f.payload;
        length = f.payloadLength;
        if ((f.rtp || f.zrtp) && payload) {
            // The fixed 12-byte RTP header (contributing sources are played).
            const std::size_t skip = std::min<std::size_t>(12, length);
            payload += skip;
            length -= skip;
        }
    } else if (f.ipPayload) {
        payload = f.ipPayload;
        length = f.ipPayloadLength;
    }
    if (!payload || length == 0 || payload < frame || payload + length > frame + capturedLength)
        return;
    length = std::min(length, kMaxPlayPayload);
    const std::uint32_t codec = options_.codec.load();
    const bool useFilter = options_.audioFilter.load();
    std::int32_t samples[kMaxPlayPayload];
    std::size_t count = 0;
    switch (codec) {
    case 0:
        for (std::size_t i = 0; i < length; ++i)
            samples[count++] = muLawToLinear(payload[i]);
        break;
    case 1:
        for (std::size_t i = 0; i < length; ++i)
            samples[count++] = aLawToLinear(payload[i]);
        break;
    case 2:
        // Signed 8-bit samples, taken as they are.
        for (std::size_t i = 0; i < length; ++i)
            samples[count++] = static_cast<std::int8_t>(payload[i]);
        break;
    default:
        for (std::size_t i = 0; i + 1 < length; i += 2)
            samples[count++] = static_cast<std::int16_t>(payload[i] << 8 | payload[i + 1]);
        break;
    }
    if (level_ > 1 || useFilter) {
        for (std::size_t i = 0; i < count; ++i) {
            std::int32_t s = samples[i];
            if (level_ > 1)
                s *= level_;
            s = std::clamp(s, -32768, 32767);
            if (useFilter)
                s = std::clamp(static_cast<std::int32_t>(std::lround(filter_.step(static_cast<float>(s)))), -32768, 32767);
            samples[i] = s;
        }
    }
    std::uint8_t bytes[kMaxPlayPayload];
    if (codec == 0 && level_ == 1 && !useFilter)
        std::memcpy(bytes, payload, length), count = length;
    else
        linearToMuLaw(count, samples, bytes);
    appendPlayBytes(bytes, count);
    // The scope shows the samples at half scale (16-bit samples against its +-16384).
    std::int32_t halves[kMaxPlayPayload];
    for (std::size_t i = 0; i < count; ++i)
        halves[i] = samples[i] / 2;
    writeTables([&](VoipTables& t) {
        if (t.scope.add(halves, count)) ++t.scopeGeneration;
    });
}

void VoipCaptureWorker::appendPlayBytes(const std::uint8_t* bytes, std::size_t length) {
    // Room is checked before appending: a full buffer is handed over first, then the bytes go on.
    const std::size_t ready = std::min<std::size_t>(2 * options_.playSampleRate.load(), kPlayBufferBytes);
    while (length > 0) {
        const std::size_t take = std::min(length, ready - std::min(ready, playLength_));
        std::memcpy(play_[playIndex_].data() + playLength_, bytes, take);
        playLength_ += take;
        bytes += take;
        length -= take;
        if (playLength_ >= ready) {
            // Not handed to a listening begun since the buffer was filled; one begun between this look
            // and the hand-over refuses the buffer by its number.
            if (options_.playBufferResets.load() != playResets_) {
                playLength_ = 0;
                return;
            }
            screen_.play(play_[playIndex_].data(), playLength_, playResets_);
            playIndex_ = (playIndex_ + 1) % 3;
            playLength_ = 0;
        }
    }
}

void VoipCaptureWorker::captureControl() {
    if (options_.captureQueued) {
        options_.capturing = true;
        options_.captureQueued = false;
        if (!writer_.isOpen())
            openCaptureFile();
    }
    if (options_.captureStopRequested) {
        options_.captureQueued = options_.capturing = options_.captureStopRequested = false;
        writer_.close();
        writeTables([](VoipTables& t) {
            t.text(VoipText::CaptureButton) = "Captured";
            t.captureSave = VoipTables::CaptureSave::Ready;
            stoppedCountText(t);
        });
    }
    if (options_.capturing)
        writtenCountText();
}

void VoipCaptureWorker::openCaptureFile() {
    std::filesystem::path folder = captureFolder_;
    std::string deviceFolder;
    if (folder.empty()) {
        if (auto device = plat::DeviceFileSystem::current()) {
            for (const char* candidate : {"\\USB", "\\CF", "\\kzo"})
                if (device->isFolder(candidate)) {
                    deviceFolder = std::string(candidate) + "\\";
                    device->toHost(candidate, folder);
                    break;
                }
        }
    }
    if (folder.empty()) {
        plat::logAlways("VoipCaptureWorker", "no capture folder: capturing goes on without a file");
        return;
    }
    captureFile_ = folder / "running.pcap";
    std::error_code ignored;
    std::filesystem::remove(captureFile_, ignored);
    writer_.open(captureFile_);
    const plat::SystemTime now = plat::DeviceClock::instance().getLocalTime();
    saveName_ = format("%sVorneIP_%4.0d%0.2d%0.2d_%0.2d_%0.2d_%0.2d.pcap",
                       deviceFolder.empty() ? (folder.string() + "/").c_str() : deviceFolder.c_str(),
                       now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    writeTables([](VoipTables& t) {
        t.text(VoipText::CaptureButton) = "Stop Capturing";
        t.text(VoipText::CapturedCaption) = "Packets Captured";
    });
}

void VoipCaptureWorker::writtenCountText() {
    writeTables([&](VoipTables& t) {
        const std::uint32_t n = t.packetsWritten;
        if (n == shownWritten_)
            return;
        shownWritten_ = n;
        std::string text;
        if (n < 1000)
            text = format(": %-u", n);
        else if (n % 50 != 0)
            return;
        else if (n < 1000000)
            text = format(": %-uK", n / 1000);
        else if (n < 1000000000)
            text = format(": %-uM", n / 1000000);
        else
            text = format(": %-uG", n / 1000000000);
        static const char* const kSpin[] = {" |", " /", "--", " \\"};
        t.spinner = (t.spinner + 1) % 4;
        text += kSpin[t.spinner];
        t.text(VoipText::CapturedCount) = text;
    });
}

void VoipCaptureWorker::periodicTasks(bool force) {
    const std::uint64_t now = coarseNowMs();
    // A replay comes here after every record, most of them within one tick of the clock: no interval
    // can have come due since the look at the same tick.
    const bool newTick = force || now != intervalsSeenAt_;
    intervalsSeenAt_ = now;
    auto due = [&](std::uint64_t& last, std::uint64_t interval) {
        if (!newTick || (!force && now - last < interval))
            return false;
        last = now;
        return true;
    };
    if (due(lastCounters_, 430))
        writeTables([&](VoipTables& t) {
            if (t.packetsSeen != shownPackets_) {
                shownPackets_ = t.packetsSeen;
                t.text(VoipText::PacketsReceived) = format(": %-u (%u)", t.packetsSeen, t.packetsListed);
            }
        });
    if (options_.packetListShown && due(lastList_, 1500))
        appendPacketList();
    if (options_.streamListShown && due(lastStreams_, 1500))
        writeTables([&](VoipTables& t) {
            if (t.latestPacketTime == lastLatest_ && !replaying_)
                t.latestPacketTime += 1.0;
            lastLatest_ = t.latestPacketTime;
            ++t.streamsGeneration;
        });
    const int mode = options_.graphMode.load();
    if (mode == 1 && due(lastGraph_, 1500))
        writeTables([&](VoipTables& t) {
            const double window = options_.packetHitsWindowMs.load();
            const VoipTables::ArrivalResult r = t.arrivalStatistics(false, window, options_.graphPoints.load());
            t.graphMax = r.largestBin;
            ++t.graphGeneration;
            t.text(VoipText::GraphCaptionLeft) = format("%d s", static_cast<int>(window / 1000));
            t.text(VoipText::GraphCaptionRight) = "PeakHits";
        });
    if (mode == 2 && due(lastGraph_, 1500))
        payloadGraph();
    if (mode == 0 && due(lastSpectrum_, 1075))
        spectrum();
    if (due(lastStreamsText_, 438))
        writeTables([&](VoipTables& t) {
            if (t.streamsReceived != shownStreams_) {
                shownStreams_ = t.streamsReceived;
                t.text(VoipText::StreamsReceived) = format(": %-u (%u)", t.streamsReceived, t.streamsInUse);
            }
        });
    if (due(lastBytesText_, 505))
        writeTables([&](VoipTables& t) {
            if (t.bytesReceived != shownBytes_) {
                shownBytes_ = t.bytesReceived;
                t.text(VoipText::BytesReceived) = format(": %-u", t.bytesReceived);
            }
        });
    // Read before it is taken: the exchange's locked write on every record costs more than the read.
    if (options_.clearPending.load() && options_.clearPending.exchange(false))
        writeTables([&](VoipTables& t) {
            t.resetTables();
            t.text(VoipText::StartTime) = localStartTime();
            t.text(VoipText::ElapsedTime) = "--";
            startTick_ = now;
        });
    if (lastFrameType_ != 0 && now - lastFrameType_ >= 10000) {
        lastFrameType_ = 0;
        writeTables([](VoipTables& t) { t.text(VoipText::FrameType).clear(); });
    }
    // A run refused before it started has no start time, so no elapsed time either.
    if (started_ && due(lastElapsed_, 1000))
        elapsedText();
}

void VoipCaptureWorker::elapsedText() {
    const std::uint64_t seconds = (nowMs() - startTick_) / 1000;
    std::string text = format("%-d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                              static_cast<int>(seconds % 60));
    if (replaying_ && haveFirstRecord_) {
        const auto file = static_cast<std::uint64_t>(std::max(0.0, (lastRecordMs_ - firstRecordMs_) / 1000.0));
        text += format(" (%-d:%02d:%02d)", static_cast<int>(file / 3600), static_cast<int>(file / 60 % 60),
                       static_cast<int>(file % 60));
    }
    writeTables([&](VoipTables& t) { t.text(VoipText::ElapsedTime) = text; });
}

void VoipCaptureWorker::appendPacketList() {
    writeTables([&](VoipTables& t) {
        for (int i = t.listOldest; i != t.listWrite; i = (i + 1) % VoipTables::kListRows) {
            const VoipListEntry& entry = t.listRows[i];
            if (!t.packetList.empty() && t.packetList.back().lineNumber >= entry.lineNumber)
                continue; // already listed
            t.packetList.push_back(VoipListRow::of(entry));
        }
        while (t.packetList.size() > static_cast<std::size_t>(VoipTables::kPacketListLines))
            t.packetList.pop_front();
    });
}

void VoipCaptureWorker::payloadGraph() {
    writeTables([&](VoipTables& t) {
        const double window = options_.payloadWindowMs.load();
        const int points = std::clamp(options_.graphPoints.load(), 1, VoipTables::kGraphValues);
        t.graph.fill(0.0);
        t.graphMax = 0.0;
        int i = t.ringNext == 0 ? VoipTables::kRingEntries - 1 : t.ringNext - 1;
        while (i != t.ringOldest || t.ring[i].packetNumber != 0) {
            const VoipPacketRingEntry& e = t.ring[i];
            if (e.packetNumber == 0)
                break;
            const double age = std::max(0.0, (t.latestPacketTime - e.time) * 1000.0);
            if (age >= window)
                break;
            if (!t.selection.selected || e.streamKey == t.selection.streamKey) {
                const int bin = std::clamp(static_cast<int>((window - age) / window * points), 0, points - 1);
                t.graph[bin] += e.wireLength;
                t.graphMax = std::max(t.graphMax, t.graph[bin]);
            }
            if (i == t.ringOldest)
                break;
            i = i == 0 ? VoipTables::kRingEntries - 1 : i - 1;
        }
        ++t.graphGeneration;
        t.text(VoipText::GraphCaptionLeft) = format("%d s", static_cast<int>(window / 1000));
        t.text(VoipText::GraphCaptionRight) = " ";
    });
}

void VoipCaptureWorker::spectrum() {
    static thread_local std::array<float, 5000> input;
    input.fill(0.0f);
    std::uint32_t hits = 0;
    double histogramMax = 0.0;
    std::array<double, VoipTables::kGraphValues> histogram{};
    writeTables([&](VoipTables& t) {
        const VoipTables::ArrivalResult r = t.arrivalStatistics(true, 0.0, VoipTables::kGraphValues);
        hits = r.hits;
        histogramMax = r.largestBin;
        histogram = t.graph;
    });
    if (hits != 0)
        for (int i = 0; i < VoipTables::kGraphValues; ++i)
            input[i] = static_cast<float>(histogram[i]);
    const bool wasFound = fft_.found();
    const int previousPeak = fft_.peakBin();
    if (hits != 0) {
        const int count = static_cast<int>(std::min<std::uint32_t>(hits, 5000));
        if (options_.hammingWindow) {
            fft_.applyHamming(input.data(), count);
            fft_.transform(fft_.windowOutput(), std::min(count, SpectrumFFT::kMaxPoints), 512, 1);
        } else {
            fft_.transform(input.data(), count, 512, 1);
        }
    } else {
        fft_.transform(input.data(), 0, 512, 1);
    }
    if (wasFound) {
        fft_.previousFound = true;
        fft_.previousFundamental = previousPeak;
    }
    std::string text;
    if (fft_.found())
        text = format("Fundamental at %u Hz", static_cast<unsigned>(fft_.peakBin()));
    else if (fft_.previousFound)
        text = format("Fundamental at %u Hz", static_cast<unsigned>(fft_.previousFundamental));
    else
        text = "No Fundamental found";
    if (!fft_.found() || fft_.peakBin() < 11 || fft_.peakBin() > 219) {
        // Fallback: the histogram's largest count over bins 10..220 beyond half its maximum; the bin
        // number is shown as Hz.
        int best = -1;
        double bestValue = histogramMax / 2.0;
        for (int bin = 10; bin <= 220; ++bin)
            if (histogram[bin] > bestValue) {
                bestValue = histogram[bin];
                best = bin;
            }
        if (best >= 0) {
            text = format("Fundamental at %u Hz.", static_cast<unsigned>(best));
            fft_.previousFound = true;
            fft_.previousFundamental = best;
        }
    }
    const float peakMagnitude = fft_.magnitude(fft_.peakBin());
    const double scale = options_.scaleValue.load();
    const int points = std::clamp(options_.graphPoints.load(), 1, VoipTables::kGraphValues);
    writeTables([&](VoipTables& t) {
        t.graph.fill(0.0);
        t.graphMax = 0.0;
        // A silent spectrum (peak magnitude 0) draws flat.
        if (peakMagnitude > 0.0f)
            for (int p = 0; p < points; ++p) {
                const int j = p * 256 / points;
                t.graph[p] = scale * fft_.magnitude(j) / peakMagnitude;
                t.graphMax = std::max(t.graphMax, t.graph[p]);
            }
        ++t.graphGeneration;
        t.text(VoipText::Fundamental) = text;
    });
}

void VoipCaptureWorker::endOfRun() {
    periodicTasks(true);
    writeTables([](VoipTables& t) {
        t.text(VoipText::PacketsReceived) = format(": %-u (%u)", t.packetsSeen, t.packetsListed);
        t.text(VoipText::StreamsReceived) = format(": %-u (%u)", t.streamsReceived, t.streamsInUse);
        t.text(VoipText::BytesReceived) = format(": %-u", t.bytesReceived);
        t.scope.clear();
        ++t.scopeGeneration;
        t.text(VoipText::StartButton) = "!!Please Wait!!";
        t.text(VoipText::LoadButton) = "!!Please Wait!!";
    });
    const bool capture = options_.capturing || options_.captureQueued || options_.captureStopRequested;
    writer_.close();
    options_.captureQueued = options_.capturing = options_.captureStopRequested = false;
    writeTables([&](VoipTables& t) {
        t.text(VoipText::CaptureButton) = "Capture";
        if (capture) {
            t.captureSave = VoipTables::CaptureSave::Ready;
            stoppedCountText(t);
        } else {
            t.text(VoipText::CapturedCaption).clear();
            t.text(VoipText::CapturedCount).clear();
            t.packetsWritten = 0;
        }
        t.text(VoipText::FrameType).clear();
    });
    if (adapter_ && adapter_->driverLoaded())
        adapter_->unloadDriver();
    options_.receiving = false;
    active_ = false;
    writeTables([](VoipTables& t) {
        t.text(VoipText::StartButton) = "Start Receiving";
        t.text(VoipText::LoadButton) = "Load File";
    });
    if (options_.clearPending.exchange(false))
        writeTables([](VoipTables& t) { t.resetTables(); });
    screen_.runEnded();
}

} // namespace voip

// What the VoIP analyzer's screen shows and does, without a window: the stream list's order and
// texts, the filter text, the scale's texts, the audio scope, the arrival graph's heights, the
// capture's save and the listening output.

#include "platform/base/RecordingAudioSink.h"
#include "tests/voip/VoipTestSupport.h"
#include "voip/ArrivalGraphModel.h"
#include "voip/AudioScopeTrace.h"
#include "voip/CaptureFileSave.h"
#include "voip/FilterText.h"
#include "voip/GraphScaleText.h"
#include "voip/ListenPlayer.h"
#include "voip/ReceiveFilterRules.h"
#include "voip/VoipControlRules.h"
#include "voip/StreamListText.h"
#include "voip/VoipTables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <sys/stat.h>

using namespace voip;

// Ages give five-character texts: 0.5 ms is "latest", 12 ms " 12ms", 45000 ms " 45 S", 90 minutes
// "  2 H"; byte counts take the largest unit that fits and drop the remainder, so 999999 is
// "999KB" and 4294967295 is "4GB".
TEST(StreamListText, LatestAndBytesTexts) {
    const struct {
        double ageMs;
        const char* text;
    } latest[] = {{0.5, "latest"}, {12.0, " 12ms"}, {999.0, "999ms"}, {45000.0, " 45 S"},
                  {59 * 60000.0, " 59 M"}, {90 * 60000.0, "  2 H"}, {3 * 3600000.0, "  3 H"}, {2 * 86400000.0, "  2 D"}};
    for (const auto& c : latest)
        EXPECT_EQ(StreamListText::latest(c.ageMs), c.text) << c.ageMs;
    const struct {
        std::uint32_t bytes;
        const char* text;
    } bytes[] = {{0, "0"}, {999, "999"}, {1000, "1KB"}, {999999, "999KB"}, {1000000, "1MB"},
                 {999999999, "999MB"}, {1000000000, "1GB"}, {4294967295u, "4GB"}};
    for (const auto& c : bytes)
        EXPECT_EQ(StreamListText::bytes(c.bytes), c.text) << c.bytes;
}

TEST(StreamListText, SortsLargestFirstAndWritesTheLine) {
    VoipTables t;
    const std::uint32_t packets[] = {3, 50, 7, 50, 1};
    const double latestMs[] = {5000, 1000, 9000, 2000, 3000};
    for (int i = 0; i < 5; ++i) {
        t.streams[i].packets = packets[i];
        t.streams[i].latestMs = latestMs[i];
        t.streams[i].streamKey = static_cast<std::uint32_t>(i);
    }
    // streamsInUse limits the sort to the five entries filled in above.
    t.streamsInUse = 5;
    StreamListText::sort(t, StreamListText::ByPackets);
    std::vector<std::uint32_t> order;
    for (int i = 0; i < 5; ++i)
        order.push_back(t.streams[i].packets);
    // ByPackets puts the largest count first, and the two streams with 50 packets sit together at
    // the front.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{50, 50, 7, 3, 1}));
    StreamListText::sort(t, StreamListText::ByLatest);
    // ByLatest puts the largest latestMs (9000) first and the smallest (1000) last.
    EXPECT_EQ(t.streams[0].latestMs, 9000);
    EXPECT_EQ(t.streams[4].latestMs, 1000);

    VoipStreamEntry s;
    s.packets = 250;
    s.latestMs = 10000.0;
    s.totalWireBytes = 53500;
    s.totalCapturedBytes = 250 * 214;
    std::snprintf(s.typeText, sizeof s.typeText, "UDP");
    std::snprintf(s.sourceAddress, sizeof s.sourceAddress, "10.0.0.1");
    std::snprintf(s.destinationAddress, sizeof s.destinationAddress, "10.0.0.2");
    std::snprintf(s.sourcePortText, sizeof s.sourcePortText, "4000");
    std::snprintf(s.destinationPortText, sizeof s.destinationPortText, "5000");
    std::snprintf(s.serviceText, sizeof s.serviceText, "RTP/UDP");
    // With latestMs 10000 and a second argument of 12.5, the age reads "  2 S"; 53500 bytes show
    // as "53KB"; 214 equals either byte total divided by the 250 packets.
    const auto line = StreamListText::line(s, 12.5);
    EXPECT_EQ(line, (StreamListText::Line{"250", "  2 S", "53KB", "214", "UDP", "10.0.0.1", "10.0.0.2", "4000",
                                          "5000", "RTP/UDP"}));
}

TEST(FilterText, PortsAndAddresses) {
    // '.' separates the fields and each text is kept along with its number.
    FilterText f = FilterText::ports("5060.80");
    EXPECT_EQ(f.texts[0], "5060");
    EXPECT_EQ(f.numbers[0], 5060u);
    EXPECT_EQ(f.texts[1], "80");
    EXPECT_EQ(f.numbers[1], 80u);
    EXPECT_FALSE(f.overflow);

    f = FilterText::ports("5060,80");
    EXPECT_EQ(f.texts[0], "") << "the comma empties the field it ends";
    EXPECT_EQ(f.numbers[0], 0u);
    EXPECT_EQ(f.texts[1], "80");
    EXPECT_EQ(f.numbers[1], 80u);

    // A value above 65535 sets `overflow` and empties every field, not just the one that
    // overflowed.
    f = FilterText::ports("80.65536");
    EXPECT_TRUE(f.overflow);
    for (int i = 0; i < FilterText::kFields; ++i)
        EXPECT_TRUE(f.texts[i].empty() && f.numbers[i] == 0) << i;
    EXPECT_TRUE(FilterText::ports("65535").texts[0] == "65535");

    // Reading stops after the tenth field.
    f = FilterText::ports("1.2.3.4.5.6.7.8.9.10.11");
    // The tenth field holds 10, so the eleventh, "11", is not read.
    EXPECT_EQ(f.numbers[9], 10u);

    EXPECT_EQ(FilterText::ips("192.168.1.1").texts[0], "192.168.1.1");
    // An address with a part that is not a number leaves the field's text empty.
    EXPECT_EQ(FilterText::ips("192.168.1.x").texts[0], "");
}

TEST(GraphScaleText, NumbersPrefixesAndUnits) {
    EXPECT_TRUE(GraphScaleText::compose(0, 1).number.empty());
    // The number is truncated to the unit, so 1500 Hz shows as "1" with "KHz", and 2500000 bytes
    // as "2" with "MB".
    GraphScaleText t = GraphScaleText::compose(1500, GraphScaleText::Hertz);
    EXPECT_EQ(t.number, "1");
    EXPECT_EQ(t.units, (std::vector<std::string>{"KHz"}));
    t = GraphScaleText::compose(999, GraphScaleText::Packets);
    EXPECT_EQ(t.number, "999");
    EXPECT_EQ(t.units, (std::vector<std::string>{"P", " k", " t", " s"}));
    t = GraphScaleText::compose(2500000, GraphScaleText::Bytes);
    EXPECT_EQ(t.number, "2");
    EXPECT_EQ(t.units, (std::vector<std::string>{"MB"}));
    // An unknown unit kind, here 7, gives "---" and "x?".
    t = GraphScaleText::compose(1000000000, 7);
    EXPECT_EQ(t.number, "---");
    EXPECT_EQ(t.units, (std::vector<std::string>{"x?"}));
    EXPECT_STREQ(GraphScaleText::spinner(0), "--");
    EXPECT_STREQ(GraphScaleText::spinner(5), "\\");
}

TEST(AudioScopeTrace, FillsCutsAndTraces) {
    AudioScopeTrace scope;
    std::vector<std::int32_t> block(250, 16384);
    // The first 250 samples do not fill the scope, so add returns false and the position advances
    // to 250.
    EXPECT_FALSE(scope.add(block.data(), block.size()));
    EXPECT_EQ(scope.position(), 250u);
    std::fill(block.begin(), block.end(), -16384);
    EXPECT_TRUE(scope.add(block.data(), block.size())) << "the scope filled: redraw";
    // The second block fills it: add returns true, 399 samples are shown, the position wraps to 0,
    // and both blocks are in the buffer, with sample 249 from the first block and sample 399 from
    // the second.
    EXPECT_EQ(scope.shown(), 399u);
    EXPECT_EQ(scope.position(), 0u);
    EXPECT_EQ(scope.samples()[249], 16384);
    EXPECT_EQ(scope.samples()[399], -16384);

    // At left 2, top 2, width 400 and height 200, the 399 points run from x 2 to x 402, with
    // +16384 at y 2 and -16384 at y 202.
    const auto points = scope.trace(2, 2, 400, 200);
    ASSERT_EQ(points.size(), 399u);
    EXPECT_EQ(points.front().x, 2);
    EXPECT_EQ(points.front().y, 2) << "+16384 at the top edge";
    EXPECT_EQ(points.back().x, 402);
    EXPECT_EQ(points.back().y, 202) << "-16384 at the bottom edge";
    // Narrower than the samples: at most the width in pixels.
    EXPECT_EQ(scope.trace(0, 0, 100, 100).size(), 100u);
    // One column leaves one sample: no division by n - 1 = 0.
    const auto one = scope.trace(5, 0, 1, 100);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 5);
}

TEST(ArrivalGraphModel, HitsHeightsAndFrequencyLines) {
    ArrivalGraphModel g;
    g.setKind(ArrivalGraphModel::PacketHits);
    std::vector<double> v(100, 0.0);
    v[10] = 50.0;
    v[20] = 1000.0;
    g.setValues(v.data(), 100);
    // The first paint after new values has no curves, so curves appear only from the second paint
    // on.
    EXPECT_FALSE(g.paint(100, 200).curves) << "a reset skips the first paint's curves";
    ArrivalGraphModel::Paint p = g.paint(100, 200);
    ASSERT_TRUE(p.curves);
    EXPECT_TRUE(p.grid);
    // In a 200-pixel height, 50 reaches 44 and 1000 reaches 176, which is 0.88 of the height.
    EXPECT_EQ(p.current[10], 44);
    EXPECT_EQ(p.current[20], 176) << "at most 0.88 of the height";

    g.setKind(ArrivalGraphModel::Frequency);
    g.setCurrent(true);
    g.setPeak(true);
    v.assign(100, 10.0);
    v[3] = 1000.0; // before column 10: not part of the scaling
    v[50] = 110.0;
    // In Frequency mode the curves start at column 10 and the grid is off; against a base of 10,
    // the value 110 at column 50 reaches 88 of 100.
    g.setValues(v.data(), 100);
    p = g.paint(100, 100);
    EXPECT_FALSE(p.grid);
    EXPECT_EQ(p.first, 10);
    EXPECT_EQ(p.current[50], 88);
    EXPECT_EQ(p.current[60], 0);
    EXPECT_EQ(p.average[50], 88) << "the first paints take the heights";
    v[50] = 10.0;
    v[70] = 110.0;
    g.setValues(v.data(), 100);
    p = g.paint(100, 100);
    EXPECT_EQ(p.average[50], 0) << "still fewer than two paints counted";
    // The peak keeps 88 at column 50 even after that column drops to the base.
    EXPECT_EQ(p.peak[50], 88) << "the peak holds";
    v[50] = 110.0;
    g.setValues(v.data(), 100);
    p = g.paint(100, 100); // count 2: (88 + 1 x 0) / 2
    EXPECT_EQ(p.average[50], 44);
    p = g.paint(100, 100); // count 3: (88 + 2 x 44) / 3
    EXPECT_EQ(p.average[50], 58);
    EXPECT_EQ(g.averageCount(), 3);

    // A flat or silent spectrum lies on the bottom.
    v.assign(100, 5.0);
    g.setValues(v.data(), 100);
    p = g.paint(100, 100);
    // When every value is the same, no column rises above 0.
    EXPECT_EQ(*std::max_element(p.current.begin(), p.current.end()), 0);
}

TEST(CaptureFileSave, MovesWithoutReplacingAndReportsFailure) {
    const auto dir = voiptest::scratch("capture-save");
    auto write = [](const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; };
    const auto running = dir / "running.pcap";
    const auto name = dir / "VorneIP_20261213_10_00_00.pcap";
    write(running, "first");
    // The running file is moved to the name given, and `savedAs` reports where it went.
    CaptureFileSave s = CaptureFileSave::move(running, name);
    ASSERT_TRUE(s.saved) << s.message;
    EXPECT_EQ(s.savedAs, name);
    // A second capture in the same second keeps the first.
    write(running, "second");
    s = CaptureFileSave::move(running, name);
    ASSERT_TRUE(s.saved) << s.message;
    // When the name already exists, the new file gets "_2" before the extension and the existing
    // file keeps its contents.
    EXPECT_EQ(s.savedAs.filename(), "VorneIP_20261213_10_00_00_2.pcap");
    EXPECT_EQ(voiptest::run("cat '" + name.string() + "'"), "first");
    // A move that cannot happen leaves the capture where it is and says why.
    write(running, "third");
    // The target folder does not exist, so `saved` is false, the message contains "Save failed",
    // and the running file stays where it was.
    s = CaptureFileSave::move(running, dir / "gone" / "x.pcap");
    EXPECT_FALSE(s.saved);
    EXPECT_NE(s.message.find("Save failed"), std::string::npos) << s.message;
    EXPECT_TRUE(std::filesystem::exists(running));
    std::filesystem::remove_all(dir);
}

TEST(ListenPlayer, StartsWithSilenceAndStopsBeforeClosing) {
    plat::RecordingAudioSink sink;
    ListenPlayer player(sink);
    const std::uint8_t before[] = {1, 2, 3};
    // Bytes played before start are dropped, not queued.
    player.play(before, 3, 0);
    ASSERT_TRUE(player.start(0));
    // start opens the sink at 8000 Hz and writes 2 × kSilenceBytes of 0xFF before any played data.
    EXPECT_EQ(sink.sampleRate(), 8000u);
    const std::uint8_t bytes[] = {0x10, 0x20};
    player.play(bytes, 2, 0);
    std::vector<std::uint8_t> expected(2 * ListenPlayer::kSilenceBytes, 0xFF);
    expected.push_back(0x10);
    expected.push_back(0x20);
    EXPECT_EQ(sink.recorded(), expected) << "µ-law silence (0xFF) first, nothing from before the start";
    // A block for listening 1, while listening 0 is playing, is not written.
    player.play(bytes, 2, 1);
    EXPECT_EQ(sink.recorded(), expected) << "a buffer filled for another listening";
    // stop stops the sink once and closes it, and later plays add nothing.
    player.stop();
    EXPECT_EQ(sink.stops(), 1);
    EXPECT_FALSE(sink.isOpen());
    player.play(bytes, 2, 0);
    EXPECT_EQ(sink.recorded().size(), expected.size());

    plat::RecordingAudioSink broken;
    broken.failOpen = true;
    // When the sink fails to open, start returns false and the player is not playing.
    ListenPlayer none(broken);
    EXPECT_FALSE(none.start(0));
    EXPECT_FALSE(none.playing());
}

TEST(ReceiveFilterRules, EachClickAndWhatItClears) {
    using R = ReceiveFilterRules;
    VoipOptions o;
    // Each click edits the options in place and can clear others; the returned Outcome tells the
    // screen whether to focus the edit field or clear it.
    R::click(o, R::Suspect);
    EXPECT_TRUE(o.suspect && !o.all);
    R::click(o, R::Http);
    // HTTP does not turn on while VoIP Ports is off, and turning VoIP Ports off turns HTTP off
    // too.
    EXPECT_FALSE(o.http) << "HTTP only together with VoIP Ports";
    R::click(o, R::VoipPorts);
    R::click(o, R::Http);
    EXPECT_TRUE(o.voipPorts && o.http && o.suspect);
    R::click(o, R::VoipPorts);
    EXPECT_FALSE(o.voipPorts || o.http) << "VoIP Ports off takes HTTP with it";
    R::click(o, R::IgnoreArps);
    // Ports mode clears Suspect and All and asks for the edit field to get focus; switching to IPs
    // clears Ports mode and asks for the fields to be cleared.
    R::Outcome out = R::click(o, R::Ports);
    EXPECT_TRUE(o.portsMode && !o.suspect && !o.all && o.ignoreArps);
    EXPECT_TRUE(out.focusEdit);
    EXPECT_FALSE(out.clearFields);
    out = R::click(o, R::Ips);
    EXPECT_TRUE(o.ipsMode && !o.portsMode);
    EXPECT_TRUE(out.clearFields) << "the port fields go when IPs takes over";
    R::click(o, R::All);
    EXPECT_TRUE(o.all && !o.ipsMode && !o.portsMode);
    EXPECT_TRUE(o.ignoreArps) << "Ignore ARPs flips alone";
}

TEST(VoipControlRules, TheSevenRules) {
    VoipControlRules::State s;
    // From the default State, filters, Load File, Clear, Sort and the spectrum options are on,
    // while edit, capture, listen and status are off.
    VoipControlRules::Controls c = VoipControlRules::compute(s);
    EXPECT_TRUE(c.filtersEnabled && c.loadFileEnabled && c.clearEnabled && c.sortShown && c.spectrumOptionsEnabled);
    EXPECT_FALSE(c.editEnabled || c.captureEnabled || c.listenShown || c.statusShown);
    s.receiving = s.live = true;
    s.streamSelected = true;
    s.listening = true;
    s.frequencyMode = false;
    // Receiving live with a stream selected and listening in time mode turns off filters, Load
    // File and the spectrum options, and shows the capture, listen, scope, status and audio
    // controls.
    c = VoipControlRules::compute(s);
    EXPECT_FALSE(c.filtersEnabled || c.loadFileEnabled || c.spectrumOptionsEnabled);
    EXPECT_TRUE(c.captureEnabled && c.listenShown && c.scopeShown && c.statusShown && c.showAllShown &&
                c.audioFilterShown && c.clearEnabled);
    // Hiding the stream list also hides status, sort and codec.
    s.streamListShown = false;
    c = VoipControlRules::compute(s);
    EXPECT_FALSE(c.statusShown || c.sortShown || c.codecShown);
    s = {};
    // While replaying and receiving with a capture queued, neither Clear nor Load File is enabled.
    s.replaying = s.receiving = true;
    s.captureQueued = true;
    c = VoipControlRules::compute(s);
    EXPECT_FALSE(c.clearEnabled || c.loadFileEnabled);
}

TEST(ListenPlayer, AWorkerPlaysWhileTheScreenStartsAndStops) {
    plat::RecordingAudioSink sink;
    ListenPlayer player(sink);
    // `done` is atomic, so the worker sees the main thread's store and leaves its loop.
    std::atomic<bool> done{false};
    // The worker keeps playing 160-byte silent blocks while the main thread starts and stops the
    // player 50 times.
    std::thread worker([&] {
        const std::uint8_t block[160] = {};
        while (!done)
            player.play(block, sizeof block, 0);
    });
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(player.start(0));
        player.stop();
    }
    done = true;
    worker.join();
    EXPECT_FALSE(sink.isOpen());
    // Each start and stop pair must give exactly one sink stop, and the sink must end closed.
    EXPECT_EQ(sink.stops(), 50);
    // Every write was whole: the silence and the blocks in units of 160 bytes.
    EXPECT_EQ(sink.recorded().size() % 160, 0u);
}

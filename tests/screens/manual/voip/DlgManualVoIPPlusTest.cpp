#include "tests/screens/manual/voip/VoipScreenFixture.h"

#include "tests/platform/gui/ScreenTaps.h"

#include "platform/gui/CheckBox.h"
#include "platform/gui/RadioButton.h"
#include "ui/DlgMessageOK.h"
#include "voip/PcapReplayDriver.h"
#include "voip/StreamListText.h"

#include <algorithm>
#include <sstream>

using voipscreen_test::VoipScreenTest;
using VoipIds = VoipTemplates;
using ListText = voip::StreamListText;

namespace {

const std::string kCaptures = VORNE_VOIP_TEST_DIR "/captures/";

int tsharkStreamCount(const std::string& file) {
    std::istringstream lines(voiptest::run(std::string(VORNE_PYTHON3) +
                                           " " VORNE_VOIP_TEST_DIR "/tshark_streams.py streams " + file));
    int count = 0;
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) ++count;
    return count;
}

// The tick of a check box or radio button of the screen.
bool ticked(DlgManualVoIPPlus& screen, int id) {
    plat::Control* c = screen.item(id);
    if (auto* box = dynamic_cast<plat::CheckBox*>(c)) return box->getCheck();
    if (auto* radio = dynamic_cast<plat::RadioButton*>(c)) return radio->getCheck();
    return false;
}

} // namespace

TEST_F(VoipScreenTest, ReplayOfACallListsItsStreamsSortedWithTheirTexts) {
    EXPECT_EQ(text(DlgBase::kTitleId), "ReRU Zovi+ Analysis Tools");
    EXPECT_EQ(text(VoipIds::kFilterGroupId), "Receive Filters - ALL");
    EXPECT_FALSE(screen->item(VoipIds::kSaveToFileId)->isEnabled());
    voipscreen_test::writeCall(root / "call.pcap", 4);
    ASSERT_TRUE(replay(placeCapture(root / "call.pcap", "call.pcap")));
    EXPECT_FALSE(voip::PcapFileChoice::instance().chosen()) << "the run's end clears the choice";

    plat::ReportList& list = screen->streamList();
    ASSERT_EQ(list.getItemCount(), 5);
    EXPECT_EQ(column(list, ListText::Packets), (std::vector<std::string>{"200", "200", "2", "1", "1"}))
        << "largest first by packets";
    EXPECT_EQ(list.getItemText(0, ListText::Type), "UDP");
    EXPECT_EQ(list.getItemText(0, ListText::Service), "RTP/UDP");
    EXPECT_EQ(list.getItemText(0, ListText::SrcIp), "10.0.0.1");
    EXPECT_EQ(list.getItemText(0, ListText::SrcPort), "40000");
    EXPECT_EQ(list.getItemText(0, ListText::Bytes), "42KB") << "200 frames of 214 bytes";
    EXPECT_EQ(list.getItemText(0, ListText::Average), "214");
    EXPECT_EQ(list.getItemText(2, ListText::DstPort), "5060");
    EXPECT_EQ(text(VoipIds::kStreamsId), ": 5 (5)");
    EXPECT_EQ(text(VoipIds::kPacketsId), ": 404 (404)");

    // Sorted by the newest packet: the SIP stream that ends the call first, "latest".
    static_cast<plat::ComboBox*>(screen->item(VoipIds::kSortComboId))->setCurSel(1);
    command(VoipIds::kSortComboId, plat::CBN_SELCHANGE);
    EXPECT_EQ(list.getItemText(0, ListText::DstPort), "5060");
    EXPECT_EQ(list.getItemText(0, ListText::Latest), "latest");
    EXPECT_EQ(list.getItemText(3, ListText::DstPort), "80");
    EXPECT_EQ(list.getItemText(4, ListText::SrcIp), "10.0.0.2");
    EXPECT_EQ(list.getItemText(4, ListText::Latest), "  4 S");

    // The arrival graph's Frequency mode on a 50-packet/s stream: 2-ms bins, a period of 10 bins,
    // so the strongest bin of the 512-point transform lies at 512 / 10 = 51.2, printed as 50.
    EXPECT_EQ(screen->graph().model().captions[2], "Fundamental at 50 Hz");
    EXPECT_EQ(screen->graph().model().captions[0], "0");
    EXPECT_EQ(screen->graph().model().captions[1], "250 Hz");
    savePng("voip_streams.png");
    savePng("voip_graph_frequency.png");
}

TEST_F(VoipScreenTest, AnIPv6CallIsListedAsRtpInBothLists) {
    const std::array<std::uint8_t, 16> a{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0a};
    const std::array<std::uint8_t, 16> b{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0b};
    std::string bytes = voiptest::pcapHeader();
    for (int n = 0; n < 100; ++n) {
        const std::uint32_t us = 20000u * static_cast<std::uint32_t>(n);
        bytes += voiptest::pcapRecord(
            {2000u + us / 1000000u, us % 1000000u,
             voiptest::ipv6UdpFrame(a, b, 30000, 30002, voiptest::rtpPacket(std::uint16_t(n)))});
        bytes += voiptest::pcapRecord(
            {2000u + us / 1000000u, us % 1000000u + 500u,
             voiptest::ipv6UdpFrame(b, a, 30002, 30000, voiptest::rtpPacket(std::uint16_t(n), 0x40))});
    }
    voiptest::writeFile(root / "ipv6.pcap", bytes);
    ASSERT_TRUE(replay(placeCapture(root / "ipv6.pcap", "ipv6.pcap")));
    plat::ReportList& streams = screen->streamList();
    ASSERT_EQ(streams.getItemCount(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(streams.getItemText(r, ListText::Type), "UDP");
        EXPECT_EQ(streams.getItemText(r, ListText::Service), "RTP/UDP");
        EXPECT_EQ(streams.getItemText(r, ListText::Packets), "100");
    }
    savePng("voip_ipv6_streams.png");
    command(VoipIds::kPacketListRadioId);
    ASSERT_TRUE(replay(placeCapture(root / "ipv6.pcap", "ipv6.pcap")));
    plat::ReportList& packets = screen->packetList();
    ASSERT_EQ(packets.getItemCount(), 200);
    EXPECT_EQ(packets.getItemText(0, 0), "      1");
    EXPECT_EQ(packets.getItemText(0, 4), "2001::0db8:0000:0000:0000:0000:0000:000a");
    EXPECT_EQ(packets.getItemText(1, 6), "30002");
    EXPECT_EQ(packets.getItemText(199, 8), "RTP/UDP");
    EXPECT_EQ(packets.getItemText(199, 9), "234");
    savePng("voip_ipv6_packets.png");
}

TEST_F(VoipScreenTest, PacketHitsAndPayloadGraphs) {
    voipscreen_test::writeCall(root / "call.pcap", 4);
    const std::string file = placeCapture(root / "call.pcap", "call.pcap");
    command(VoipIds::kPacketHitsId);
    EXPECT_TRUE(screen->item(VoipIds::kLongestId)->isEnabled());
    EXPECT_FALSE(screen->item(VoipIds::kAverageId)->isEnabled()) << "spectrum options only in Frequency mode";
    ASSERT_TRUE(replay(file));
    EXPECT_EQ(screen->graph().model().captions[0], "2 s");
    EXPECT_EQ(screen->graph().model().captions[1], "PeakHits");
    EXPECT_GT(screen->scale().maximum(), 0u);
    EXPECT_EQ(screen->scale().unitMode(), 0);
    savePng("voip_graph_hits.png");

    command(VoipIds::kPayloadId);
    ASSERT_TRUE(replay(file));
    EXPECT_EQ(screen->graph().model().captions[0], "2 s");
    EXPECT_EQ(screen->scale().unitMode(), 2);
    EXPECT_GE(screen->scale().maximum(), 214u) << "bytes per column";
    savePng("voip_graph_payload.png");
}

TEST_F(VoipScreenTest, RealCapturesStreamCountsEqualTsharkAndThePacketListWraps) {
    if (!voiptest::have("tshark")) GTEST_SKIP() << "skipped: tshark is not installed";
    ASSERT_TRUE(replay(placeCapture(kCaptures + "b_multi_streams.pcap", "multi.pcap")));
    int ipv4 = 0;
    screen->tables().read([&](const voip::VoipTables& t) {
        for (int i = 0; i < t.streamsInUse; ++i)
            if (t.streams[static_cast<std::size_t>(i)].typeValue == 0x0800) ++ipv4;
        EXPECT_EQ(screen->streamList().getItemCount(), t.streamsInUse);
    });
    EXPECT_EQ(ipv4, tsharkStreamCount(kCaptures + "b_multi_streams.pcap"));
    savePng("voip_multi_streams.png");

    // The packet list: 1,103 frames through the 500-line ring.
    command(VoipIds::kPacketListRadioId);
    EXPECT_TRUE(screen->packetList().isVisible());
    EXPECT_FALSE(screen->streamList().isVisible());
    ASSERT_TRUE(replay(placeCapture(kCaptures + "a_sip_call_pcmu.pcap", "call.pcap")));
    screen->tables().read([](const voip::VoipTables& t) {
        EXPECT_EQ(t.listedLines, 1103u);
        EXPECT_EQ(t.listWrite, 103) << "the ring wrapped twice";
        EXPECT_EQ(t.listOldest, 104);
    });
    plat::ReportList& packets = screen->packetList();
    ASSERT_GE(packets.getItemCount(), 499) << "the ring's last lines at least";
    EXPECT_LE(packets.getItemCount(), 1000);
    EXPECT_EQ(packets.getItemText(packets.getItemCount() - 1, 0), "   1103");
    savePng("voip_packet_list.png");
}

TEST_F(VoipScreenTest, PortAndAddressFilters) {
    command(VoipIds::kPortsId);
    EXPECT_TRUE(screen->options().portsMode);
    EXPECT_FALSE(screen->options().all);
    EXPECT_TRUE(screen->item(VoipIds::kFilterEditId)->isEnabled());
    const struct {
        const char* text;
        std::uint32_t first, second;
        const char* edit;
    } cases[] = {{"5060.80", 5060, 80, "5060.80"}, {"5060,80", 0, 80, "5060,80"}, {"65536", 0, 0, ""}};
    for (const auto& c : cases) {
        screen->setControlText(VoipIds::kFilterEditId, c.text);
        command(VoipIds::kFilterEditId, plat::EN_CHANGE);
        EXPECT_EQ(screen->options().filterPorts[0].load(), c.first) << c.text;
        EXPECT_EQ(screen->options().filterPorts[1].load(), c.second) << c.text;
        EXPECT_EQ(text(VoipIds::kFilterEditId), c.edit) << c.text;
    }
    // Only the SIP streams pass the port 5060.
    screen->setControlText(VoipIds::kFilterEditId, "5060");
    command(VoipIds::kFilterEditId, plat::EN_CHANGE);
    voipscreen_test::writeCall(root / "call.pcap", 1);
    ASSERT_TRUE(replay(placeCapture(root / "call.pcap", "call.pcap")));
    EXPECT_EQ(column(screen->streamList(), ListText::DstPort), (std::vector<std::string>{"5060", "5060"}));
    EXPECT_EQ(text(VoipIds::kFilterGroupId), "Filter By Specific Ports ");

    // IPs mode clears the ports; a whole address goes into the first field.
    command(VoipIds::kIpsId);
    EXPECT_FALSE(screen->options().portsMode);
    EXPECT_EQ(text(VoipIds::kFilterEditId), "") << "the fields are emptied when Ports gives way";
    screen->setControlText(VoipIds::kFilterEditId, "10.0.0.9");
    command(VoipIds::kFilterEditId, plat::EN_CHANGE);
    EXPECT_EQ(screen->options().filterText(), "10.0.0.9");
    ASSERT_TRUE(replay(placeCapture(root / "call.pcap", "call.pcap")));
    EXPECT_EQ(column(screen->streamList(), ListText::DstIp), (std::vector<std::string>{"10.0.0.9"}));

    // HTTP needs VoIP Ports; ALL clears the specific filters again.
    command(VoipIds::kHttpId);
    EXPECT_FALSE(screen->options().http);
    command(VoipIds::kVoipPortsId);
    command(VoipIds::kHttpId);
    EXPECT_TRUE(screen->options().http);
    command(VoipIds::kAllId);
    EXPECT_TRUE(screen->options().all);
    EXPECT_FALSE(screen->options().voipPorts || screen->options().http || screen->options().ipsMode);
}

TEST_F(VoipScreenTest, ListenPlaysTheSelectedStreamIntoTheSink) {
    voipscreen_test::writeCall(root / "call.pcap", 4);
    ASSERT_TRUE(replay(placeCapture(root / "call.pcap", "call.pcap"), false, false));
    // The call's stream from port 40000, whichever rows came before it.
    int row = -1;
    ASSERT_TRUE(guitest::pumpUntil([&] {
        for (int r = 0; r < screen->streamList().getItemCount(); ++r)
            if (screen->streamList().getItemText(r, ListText::SrcPort) == "40000") row = r;
        return row >= 0;
    }));
    screen->streamList().setSelectedRow(row);
    screen->onStreamSelected(row);
    EXPECT_TRUE(screen->item(VoipIds::kListenId)->isVisible());
    command(VoipIds::kListenId);
    ASSERT_TRUE(screen->listening());
    EXPECT_EQ(text(VoipIds::kListenId), "Listening");
    EXPECT_EQ(text(VoipIds::kStatusTypeId), "UDP");
    // Two play buffers of 16,000 bytes after the silence.
    ASSERT_TRUE(guitest::pumpUntil([&] { return sink->recorded().size() >= 16000u + 16000u; }, 20000));
    guitest::pumpFor(300);
    EXPECT_TRUE(screen->scope().isVisible());
    savePng("voip_listen_scope.png");
    EXPECT_NE(screen->scope().trace().shown(), 400u) << "the scope filled with samples";
    ASSERT_TRUE(waitRunEnd());
    const std::vector<std::uint8_t> played = sink->recorded();
    ASSERT_GE(played.size(), 32000u);
    EXPECT_TRUE(std::all_of(played.begin(), played.begin() + 16000, [](std::uint8_t b) { return b == 0xFF; }))
        << "two buffers of µ-law silence first";
    // Then whole payloads of the chosen stream, in order: byte i of packet n is n + i.
    const std::uint8_t first = played[16000];
    for (std::size_t i = 16000; i < 32000; ++i) {
        const std::size_t k = i - 16000;
        const std::uint8_t packet = static_cast<std::uint8_t>(first + k / 160);
        EXPECT_EQ(played[i], static_cast<std::uint8_t>(packet + k % 160)) << i;
        if (played[i] != static_cast<std::uint8_t>(packet + k % 160)) break;
    }
}

// Three RTP streams from one host whose stream keys are equal (the key keeps 8 bits of the source port
// and nothing of the addresses): a second sender whose port differs above those bits, and the same
// sender's leg to a second host, as a proxied call has. Each sends at its own pace, so the status's gap
// names the stream it shows.
TEST_F(VoipScreenTest, TheStatusFollowsTheTappedStreamAmongStreamsOfOneKey) {
    struct Leg {
        std::array<std::uint8_t, 4> to;
        std::uint16_t sourcePort;
        std::uint32_t gapUs;
    };
    const Leg legs[] = {
        {{10, 0, 0, 10}, 20024, 20000}, {{10, 0, 0, 10}, 20280, 30000}, {{10, 0, 0, 20}, 20024, 40000}};
    std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>> frames;
    for (std::size_t l = 0; l < std::size(legs); ++l)
        for (std::uint32_t n = 0; n * legs[l].gapUs < 6000000u; ++n)
            frames.emplace_back(std::uint64_t{n} * legs[l].gapUs + 1000u * l,
                                voiptest::ipv4Frame(17, {10, 0, 0, 5}, legs[l].to, legs[l].sourcePort, 30092,
                                                    voiptest::rtpPacket(static_cast<std::uint16_t>(n))));
    std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string bytes = voiptest::pcapHeader();
    for (const auto& [us, frame] : frames)
        bytes += voiptest::pcapRecord({2000u + static_cast<std::uint32_t>(us / 1000000u),
                                       static_cast<std::uint32_t>(us % 1000000u), frame});
    voiptest::writeFile(root / "legs.pcap", bytes);
    ASSERT_TRUE(replay(placeCapture(root / "legs.pcap", "legs.pcap"), false, false));
    plat::ReportList& list = screen->streamList();
    ASSERT_TRUE(guitest::pumpUntil([&] { return list.getItemCount() == 3; }, 20000));

    struct Case {
        const char* destination;
        const char* sourcePort;
        const char* status; // the status's first lines and its gap
        const char* gap;
    };
    const Case cases[] = {{"10.0.0.10", "20280", "10.0.0.5:20280\n10.0.0.10:30092\n", "\n30.00ms (33Hz)"},
                          {"10.0.0.20", "20024", "10.0.0.5:20024\n10.0.0.20:30092\n", "\n40.00ms (25Hz)"},
                          {"10.0.0.10", "20024", "10.0.0.5:20024\n10.0.0.10:30092\n", "\n20.00ms (50Hz)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.destination) + " " + c.sourcePort);
        int row = -1;
        for (int r = 0; r < list.getItemCount(); ++r)
            if (list.getItemText(r, ListText::DstIp) == c.destination &&
                list.getItemText(r, ListText::SrcPort) == c.sourcePort)
                row = r;
        ASSERT_GE(row, 0);
        tapRow(list, row);
        ASSERT_EQ(list.getSelectedRow(), row);
        // The status as the tap set it, then as the refresh keeps it while the streams go on.
        const std::string tapped = text(VoipIds::kStatusTextId);
        EXPECT_EQ(tapped.rfind(c.status, 0), 0u) << tapped;
        ASSERT_TRUE(guitest::pumpUntil([&] { return text(VoipIds::kStatusTextId) != tapped; }, 20000))
            << "the refresh follows the stream's packets";
        const std::string refreshed = text(VoipIds::kStatusTextId);
        EXPECT_EQ(refreshed.rfind(c.status, 0), 0u) << refreshed;
        EXPECT_NE(refreshed.find(c.gap), std::string::npos) << refreshed;
    }
    savePng("voip_status_of_one_key.png");
    ASSERT_TRUE(waitRunEnd());
}

// Two IP protocols that the lists show under one name between the same two hosts: two lines of the
// same texts. Each stream paces its own packets and fills them with its own byte, so the status's gap
// names the stream it shows and the played bytes the stream played.
TEST_F(VoipScreenTest, TwoLinesOfTheSameTextsAreTwoStreamsForTheStatusAndListen) {
    struct Protocol {
        std::uint8_t number;
        std::uint32_t gapUs;
        std::uint8_t fill;
        const char* gap; // as the status shows it
    };
    const Protocol protocols[] = {{253, 20000, 0x35, "\n20.00ms (50Hz)"},
                                  {254, 30000, 0x5A, "\n30.00ms (33Hz)"}};
    std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>> frames;
    for (std::size_t p = 0; p < std::size(protocols); ++p)
        for (std::uint32_t n = 0; n * protocols[p].gapUs < 8000000u; ++n)
            frames.emplace_back(std::uint64_t{n} * protocols[p].gapUs + 1000u * p,
                                voiptest::ipv4Frame(protocols[p].number, {10, 0, 0, 5}, {10, 0, 0, 10}, 0, 0,
                                                    std::vector<std::uint8_t>(400, protocols[p].fill)));
    std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string bytes = voiptest::pcapHeader();
    for (const auto& [us, frame] : frames)
        bytes += voiptest::pcapRecord({2000u + static_cast<std::uint32_t>(us / 1000000u),
                                       static_cast<std::uint32_t>(us % 1000000u), frame});
    voiptest::writeFile(root / "protocols.pcap", bytes);
    ASSERT_TRUE(replay(placeCapture(root / "protocols.pcap", "protocols.pcap"), false, false));
    plat::ReportList& list = screen->streamList();
    ASSERT_TRUE(guitest::pumpUntil([&] { return list.getItemCount() == 2; }, 20000));
    for (int c : {ListText::Type, ListText::SrcIp, ListText::DstIp, ListText::SrcPort, ListText::DstPort})
        ASSERT_EQ(list.getItemText(0, c), list.getItemText(1, c)) << "column " << c;
    // A gap to show: both streams past their first packet (the list may show them at their first).
    ASSERT_TRUE(guitest::pumpUntil(
        [&] {
            return screen->tables().read([](const voip::VoipTables& t) {
                return t.streamsInUse == 2 && t.streams[0].packets > 1 && t.streams[1].packets > 1;
            });
        },
        20000));

    // Each row's status, as the tap sets it and as the refresh keeps it: the gap of its own stream.
    const Protocol* shown[2] = {};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        tapRow(list, row);
        ASSERT_EQ(list.getSelectedRow(), row);
        const std::string tapped = text(VoipIds::kStatusTextId);
        ASSERT_TRUE(guitest::pumpUntil([&] { return text(VoipIds::kStatusTextId) != tapped; }, 20000));
        const std::string refreshed = text(VoipIds::kStatusTextId);
        for (const Protocol& p : protocols)
            if (tapped.find(p.gap) != std::string::npos) shown[row] = &p;
        ASSERT_NE(shown[row], nullptr) << tapped;
        EXPECT_NE(refreshed.find(shown[row]->gap), std::string::npos) << refreshed;
    }
    EXPECT_NE(shown[0], shown[1]) << "each row shows its own stream";

    // Listen on the row tapped last plays its stream's frames only.
    const std::size_t before = sink->recorded().size();
    command(VoipIds::kListenId);
    ASSERT_TRUE(screen->listening());
    ASSERT_TRUE(
        guitest::pumpUntil([&] { return sink->recorded().size() >= before + 16000u + 16000u; }, 20000));
    const std::vector<std::uint8_t> played = sink->recorded();
    EXPECT_TRUE(std::all_of(played.begin() + static_cast<std::ptrdiff_t>(before + 16000u), played.end(),
                            [&](std::uint8_t b) { return b == shown[1]->fill; }))
        << "only the frames of protocol " << int(shown[1]->number);
    ASSERT_TRUE(waitRunEnd());
}

TEST_F(VoipScreenTest, CaptureFromTheAdapterThenSaveIsReadByTshark) {
    if (!voiptest::have("capinfos")) GTEST_SKIP() << "skipped: capinfos is not installed";
    voipscreen_test::writeCall(root / "live.pcap", 3);
    screen->useDriver(
        std::make_unique<voip::PcapReplayDriver>(root / "live.pcap", "lpd_SMSC91C111_ASYNC1", true));
    command(VoipIds::kStartReceivingId);
    ASSERT_TRUE(guitest::pumpUntil([&] { return text(VoipIds::kStartReceivingId) == "Stop Receiving"; }));
    EXPECT_FALSE(screen->item(VoipIds::kLoadFileId)->isEnabled()) << "no replay while live";
    ASSERT_TRUE(guitest::pumpUntil(
        [&] { return screen->tables().read([](const voip::VoipTables& t) { return t.packetsSeen; }) > 20; },
        10000));
    command(VoipIds::kCaptureId);
    EXPECT_EQ(text(VoipIds::kCaptureId), "Queued");
    EXPECT_FALSE(screen->item(VoipIds::kSaveToFileId)->isEnabled());
    ASSERT_TRUE(
        guitest::pumpUntil([&] { return text(VoipIds::kStartReceivingId) == "Start Receiving"; }, 20000));
    guitest::pumpFor(100);
    EXPECT_EQ(text(VoipIds::kCaptureId), "Capture");
    const std::string count = text(VoipIds::kCapturedId);
    ASSERT_EQ(count.rfind(": ", 0), 0u) << count;
    const unsigned written = static_cast<unsigned>(std::stoul(count.substr(2)));
    EXPECT_GT(written, 100u);
    EXPECT_TRUE(screen->item(VoipIds::kSaveToFileId)->isEnabled());
    EXPECT_EQ(screen->unsavedPackets(), written);

    command(VoipIds::kSaveToFileId);
    EXPECT_EQ(text(VoipIds::kCapturedLabelId), "PCAP File Saved");
    EXPECT_EQ(text(VoipIds::kSavedNameId).rfind("\\USB\\VorneIP_", 0), 0u) << text(VoipIds::kSavedNameId);
    ASSERT_TRUE(std::filesystem::exists(screen->savedPath()));
    EXPECT_FALSE(std::filesystem::exists(root / "USB" / "running.pcap"));
    const std::string info = voiptest::run("capinfos -c -M '" + screen->savedPath() + "'");
    EXPECT_NE(info.find("Number of packets:   " + std::to_string(written)), std::string::npos) << info;
    EXPECT_EQ(screen->unsavedPackets(), 0u);
}

TEST_F(VoipScreenTest, CommandsRefusedWhileCapturingOrListening) {
    // Load File with nothing chosen asks the main window for the chooser.
    command(VoipIds::kLoadFileId);
    guitest::pumpFor(50);
    EXPECT_EQ(main.commands, (std::vector<int>{32879}));
    EXPECT_EQ(text(VoipIds::kLoadFileId), "Run File");
    EXPECT_TRUE(screen->item(VoipIds::kQuickScanId)->isVisible());
    // Start Receiving does nothing while a file is chosen and not yet run.
    voip::PcapFileChoice::instance().choose("\\CF\\none.pcap");
    command(VoipIds::kStartReceivingId);
    EXPECT_FALSE(screen->options().receiving);
    // The chosen file does not open: "Invalid File", and the run ends.
    command(VoipIds::kLoadFileId);
    EXPECT_EQ(text(VoipIds::kFileNameId), "Invalid File");
    EXPECT_FALSE(screen->options().receiving);
    EXPECT_FALSE(voip::PcapFileChoice::instance().chosen());
}

TEST_F(VoipScreenTest, AFileChosenBeforeTheScreenReplaysAsTheReplayOptionsShow) {
    // The replay options agree with their boxes from the start: QuickScan ticked and on, Loop off.
    EXPECT_TRUE(ticked(*screen, VoipIds::kQuickScanId));
    EXPECT_TRUE(screen->options().quickScan.load());
    EXPECT_FALSE(ticked(*screen, VoipIds::kLoopId));
    EXPECT_FALSE(screen->options().loop.load());
    // A file given at start (no chooser of this screen): Load File runs it at once, QuickScan.
    voipscreen_test::writeCall(root / "call.pcap", 4);
    voip::PcapFileChoice::instance().choose(placeCapture(root / "call.pcap", "call.pcap"));
    command(VoipIds::kLoadFileId);
    EXPECT_TRUE(screen->options().replaying.load());
    EXPECT_TRUE(screen->options().quickScan.load()) << "the replay is not paced while QuickScan shows ticked";
    ASSERT_TRUE(waitRunEnd());
    EXPECT_EQ(text(VoipIds::kPacketsId), ": 404 (404)");
}

// Loop and QuickScan are one choice: a tap on either puts it in force and the other out, so the dots
// always show the replay that Run File makes. Tapped on the screen itself, as a finger does.
TEST_F(VoipScreenTest, LoopAndQuickScanAreOneChoiceAndShowTheOneInForce) {
    command(VoipIds::kLoadFileId); // nothing chosen: "Run File", and the replay options shown
    ASSERT_EQ(text(VoipIds::kLoadFileId), "Run File");
    const auto tap = [&](int id) {
        guitest::tapAt(guitest::radioBoxOf(*screen->item(id)->widget()));
        guitest::pumpFor(20);
    };
    for (int id : {VoipIds::kLoopId, VoipIds::kQuickScanId}) {
        QWidget& radio = *screen->item(id)->widget();
        ASSERT_TRUE(radio.isVisible()) << id;
        EXPECT_LE(radio.sizeHint().width(), radio.width()) << "\"" << text(id) << "\" is shown whole";
    }
    savePng("voip_replay_options.png");
    // Taps in turn, each with the choice in force after it.
    const struct {
        int tapped;
        bool loop;
    } taps[] = {{VoipIds::kLoopId, true},       {VoipIds::kQuickScanId, false}, {VoipIds::kLoopId, true},
                {VoipIds::kLoopId, true},       {VoipIds::kQuickScanId, false}, {VoipIds::kQuickScanId, false}};
    for (std::size_t n = 0; n < std::size(taps); ++n) {
        SCOPED_TRACE("tap " + std::to_string(n + 1));
        tap(taps[n].tapped);
        EXPECT_EQ(screen->options().loop.load(), taps[n].loop);
        EXPECT_EQ(screen->options().quickScan.load(), !taps[n].loop);
        EXPECT_EQ(ticked(*screen, VoipIds::kLoopId), taps[n].loop);
        EXPECT_EQ(ticked(*screen, VoipIds::kQuickScanId), !taps[n].loop);
    }
    // QuickScan shown and in force: Run File replays the file once, to its end.
    voipscreen_test::writeCall(root / "short.pcap", 1);
    voip::PcapFileChoice::instance().choose(placeCapture(root / "short.pcap", "short.pcap"));
    command(VoipIds::kLoadFileId);
    ASSERT_TRUE(waitRunEnd(20000)) << "the replay ends";
    EXPECT_EQ(text(VoipIds::kPacketsId), ": 104 (104)");
}

// However a replay ends, by itself at the file's end or by Stop File, Loop and QuickScan hide alike and
// stand at QuickScan, ready for the next Load File to show them again.
TEST_F(VoipScreenTest, TheReplayOptionsHideAlikeHoweverAReplayEnds) {
    voipscreen_test::writeCall(root / "call.pcap", 2);
    const std::string call = placeCapture(root / "call.pcap", "call.pcap");
    const struct {
        const char* name;
        int chosen;    // the option tapped before Run File
        bool stopFile; // the replay is ended by Stop File, else it ends at the file's end
    } ends[] = {{"a QuickScan replay at the file's end", VoipIds::kQuickScanId, false},
                {"a looped replay by Stop File", VoipIds::kLoopId, true}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        command(VoipIds::kLoadFileId); // nothing chosen: "Run File", and the replay options shown
        ASSERT_EQ(text(VoipIds::kLoadFileId), "Run File");
        guitest::tapAt(guitest::radioBoxOf(*screen->item(e.chosen)->widget()));
        guitest::pumpFor(20);
        for (int id : {VoipIds::kLoopId, VoipIds::kQuickScanId})
            ASSERT_TRUE(screen->item(id)->isVisible()) << id;
        voip::PcapFileChoice::instance().choose(call);
        command(VoipIds::kLoadFileId);
        if (e.stopFile) {
            ASSERT_TRUE(guitest::pumpUntil([&] { return text(VoipIds::kLoadFileId) == "Stop File"; }, 20000));
            command(VoipIds::kLoadFileId);
        }
        ASSERT_TRUE(waitRunEnd(20000)) << "the replay ends";
        EXPECT_FALSE(screen->item(VoipIds::kLoopId)->isVisible());
        EXPECT_FALSE(screen->item(VoipIds::kQuickScanId)->isVisible());
        EXPECT_TRUE(screen->options().quickScan.load());
        EXPECT_FALSE(screen->options().loop.load());
        if (!e.stopFile) savePng("voip_replay_ended.png");
    }
}

// A capture taken during a replay: once it is stopped, and after it is saved, Load File ("Stop File")
// is there to end the replay.
TEST_F(VoipScreenTest, StopFileFollowsACaptureStoppedAndSavedDuringAReplay) {
    voipscreen_test::writeCall(root / "call.pcap", 20);
    ASSERT_TRUE(replay(placeCapture(root / "call.pcap", "call.pcap"), false, false));
    ASSERT_TRUE(guitest::pumpUntil([&] { return text(VoipIds::kLoadFileId) == "Stop File"; }, 10000));
    EXPECT_TRUE(screen->item(VoipIds::kLoadFileId)->isEnabled());
    command(VoipIds::kCaptureId);
    EXPECT_FALSE(screen->item(VoipIds::kLoadFileId)->isEnabled()) << "no replay change while capturing";
    ASSERT_TRUE(guitest::pumpUntil(
        [&] { return screen->tables().read([](const voip::VoipTables& t) { return t.packetsWritten; }) > 0; },
        10000));
    command(VoipIds::kCaptureId); // stops the capture
    EXPECT_TRUE(screen->item(VoipIds::kLoadFileId)->isEnabled()) << "the capture is stopped";
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->item(VoipIds::kSaveToFileId)->isEnabled(); }, 10000));
    EXPECT_TRUE(screen->item(VoipIds::kLoadFileId)->isEnabled());
    // The count of the stopped capture stands alone: no frame of the spinner that turned while it ran.
    const std::string written = ": " + std::to_string(screen->tables().read(
                                           [](const voip::VoipTables& t) { return t.packetsWritten; }));
    EXPECT_TRUE(guitest::pumpUntil([&] { return text(VoipIds::kCapturedId) == written; }, 10000))
        << text(VoipIds::kCapturedId) << " for " << written;
    command(VoipIds::kSaveToFileId);
    EXPECT_EQ(text(VoipIds::kCapturedLabelId), "PCAP File Saved");
    EXPECT_TRUE(screen->item(VoipIds::kLoadFileId)->isEnabled()) << "the capture is saved";
    EXPECT_EQ(text(VoipIds::kLoadFileId), "Stop File");
    EXPECT_TRUE(screen->workerActive()) << "the replay runs on until Stop File";
    command(VoipIds::kLoadFileId);
    ASSERT_TRUE(waitRunEnd(10000)) << "Stop File ends the replay";
}

TEST_F(VoipScreenTest, AFolderChosenForReplayIsRefusedAsAFolder) {
    std::filesystem::create_directories(root / "CF" / "captures.pcap");
    std::string told;
    runner.push([&](plat::Dialog& d) {
        if (auto* box = dynamic_cast<DlgMessageOK*>(&d)) told = box->text();
        return 1;
    });
    voip::PcapFileChoice::instance().choose("\\CF\\captures.pcap");
    command(VoipIds::kLoadFileId);
    ASSERT_TRUE(waitRunEnd());
    ASSERT_TRUE(guitest::pumpUntil([&] { return !told.empty(); }, 5000));
    EXPECT_EQ(told, "Error! Unable to open the PCAP input file\r\nThe path chosen is a folder.");
    EXPECT_EQ(text(VoipIds::kElapsedId), "--") << "no run started, so no time has elapsed";
    EXPECT_FALSE(screen->options().receiving.load());
}

TEST_F(VoipScreenTest, WithoutThePlusHardwareTheNoticeShowsAndNoLiveRunStarts) {
    Device::instance().wirePairs.setPlusHW(0);
    screen->reset();
    EXPECT_TRUE(screen->item(VoipIds::kNoticeId)->isVisible());
    EXPECT_EQ(text(VoipIds::kNoticeOkId), "CONTINUE");
    savePng("voip_hardware_notice.png");
    command(VoipIds::kNoticeOkId);
    EXPECT_FALSE(screen->item(VoipIds::kNoticeId)->isVisible());
    EXPECT_FALSE(screen->item(VoipIds::kStartReceivingId)->isEnabled());
    command(VoipIds::kStartReceivingId);
    EXPECT_FALSE(screen->options().receiving);
    // Replays still work.
    voipscreen_test::writeCall(root / "call.pcap", 1);
    screen->updateControls();
    EXPECT_TRUE(screen->item(VoipIds::kLoadFileId)->isEnabled());
    ASSERT_TRUE(replay(placeCapture(root / "call.pcap", "call.pcap")));
    EXPECT_EQ(screen->streamList().getItemCount(), 5);
    EXPECT_FALSE(screen->item(VoipIds::kStartReceivingId)->isEnabled());
    Device::instance().wirePairs.setPlusHW(1);
}

TEST_F(VoipScreenTest, ANewCaptureOverUnsavedDataAsksFirst) {
    voipscreen_test::writeCall(root / "live.pcap", 12);
    screen->useDriver(
        std::make_unique<voip::PcapReplayDriver>(root / "live.pcap", "lpd_SMSC91C111_ASYNC1", true));
    command(VoipIds::kStartReceivingId);
    auto seen = [&] {
        return screen->tables().read([](const voip::VoipTables& t) { return t.packetsSeen; });
    };
    ASSERT_TRUE(guitest::pumpUntil([&] { return seen() > 0; }, 10000));
    command(VoipIds::kCaptureId);
    auto written = [&] {
        return screen->tables().read([](const voip::VoipTables& t) { return t.packetsWritten; });
    };
    ASSERT_TRUE(guitest::pumpUntil([&] { return written() > 0; }, 10000));
    command(VoipIds::kCaptureId); // stop capturing
    ASSERT_TRUE(guitest::pumpUntil([&] { return text(VoipIds::kCaptureId) == "Captured"; }, 10000));
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->unsavedPackets() > 0; }, 5000));
    // No: the capture is abandoned and a new one queued.
    runner.pushResult(0);
    command(VoipIds::kCaptureId);
    EXPECT_EQ(runner.templatesSeen().size(), 1u);
    EXPECT_EQ(text(VoipIds::kCaptureId), "Queued");
    EXPECT_EQ(screen->unsavedPackets(), 0u);
    ASSERT_TRUE(guitest::pumpUntil([&] { return written() > 0; }, 10000));
    command(VoipIds::kListenId);
    EXPECT_EQ(runner.templatesSeen().size(), 2u) << "Cannot Listen while Capturing Data.";
    EXPECT_FALSE(screen->listening());
    command(VoipIds::kCaptureId);
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->unsavedPackets() > 0; }, 10000));
    // Yes: the capture is saved and no new one is queued.
    runner.pushResult(1);
    command(VoipIds::kCaptureId);
    EXPECT_EQ(text(VoipIds::kCapturedLabelId), "PCAP File Saved");
    EXPECT_EQ(text(VoipIds::kCaptureId), "Capture");
    EXPECT_FALSE(screen->options().captureQueued.load());
    EXPECT_TRUE(std::filesystem::exists(screen->savedPath()));
    command(VoipIds::kStartReceivingId); // stops the live run
    EXPECT_TRUE(
        guitest::pumpUntil([&] { return text(VoipIds::kStartReceivingId) == "Start Receiving"; }, 10000));
}

TEST_F(VoipScreenTest, LeavingWhileCapturingClosesTheFileAndUnloadsTheDriver) {
    voipscreen_test::writeCall(root / "live.pcap", 12);
    screen->useDriver(
        std::make_unique<voip::PcapReplayDriver>(root / "live.pcap", "lpd_SMSC91C111_ASYNC1", true));
    command(VoipIds::kStartReceivingId);
    ASSERT_TRUE(guitest::pumpUntil(
        [&] { return screen->options().receiving.load() && screen->workerActive(); }, 10000));
    command(VoipIds::kCaptureId);
    ASSERT_TRUE(guitest::pumpUntil(
        [&] { return screen->tables().read([](const voip::VoipTables& t) { return t.packetsWritten; }) > 0; },
        10000));
    EXPECT_TRUE(screen->screenChangeAllowed());
    EXPECT_FALSE(screen->workerActive());
    EXPECT_EQ(text(VoipIds::kCaptureId), "Captured");
    EXPECT_TRUE(screen->item(VoipIds::kSaveToFileId)->isEnabled());
    ASSERT_EQ(screen->adapterList().getItemCount(), 1);
    EXPECT_EQ(screen->adapterList().getItemText(0, 0), DlgManualVoIPPlus::kNoDrivers);
    // The file is whole: Save To File keeps it under its name.
    command(VoipIds::kSaveToFileId);
    EXPECT_EQ(text(VoipIds::kCapturedLabelId), "PCAP File Saved");
    EXPECT_TRUE(std::filesystem::exists(screen->savedPath()));
}

// Disabled captions are etched grey, as the system draws disabled text: grey letters over a white
// highlight, readable on the dialog's colour and on a button's face (grey alone is lost on both). An
// enabled caption has no highlight.
TEST_F(VoipScreenTest, DisabledCaptionsAreEtchedGreyAndStayReadable) {
    screen->invalidate(true);
    guitest::pumpFor(120);
    const QImage image = screen->grabImage();
    // Pixels within a few steps of `colour` in every channel (the letters' edges are smoothed).
    const auto pixels = [&](int id, QRgb colour) {
        const plat::Rect r = screen->item(id)->windowRect();
        const auto near = [](int a, int b) { return std::abs(a - b) <= 6; };
        int count = 0;
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.height()); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, image.width()); ++x) {
                const QRgb p = image.pixel(x, y);
                count += near(qRed(p), qRed(colour)) && near(qGreen(p), qGreen(colour)) &&
                                 near(qBlue(p), qBlue(colour))
                             ? 1
                             : 0;
            }
        return count;
    };
    const QRgb grey = qRgb(128, 128, 128), highlight = qRgb(255, 255, 255);
    for (int id : {VoipIds::kCaptureId, VoipIds::kSaveToFileId, VoipIds::kLongerId, VoipIds::kLongestId,
                   VoipIds::kSaveCaptionId}) {
        ASSERT_FALSE(screen->item(id)->isEnabled()) << id;
        EXPECT_GE(pixels(id, grey), 3) << "control " << id;
        EXPECT_GE(pixels(id, highlight), 3) << "control " << id;
    }
    ASSERT_TRUE(screen->item(VoipIds::kStartReceivingId)->isEnabled());
    EXPECT_EQ(pixels(VoipIds::kStartReceivingId, highlight), 0);
    savePng("voip_disabled_captions.png");
}

#include "core/boards/analog/LinkKeepAlive.h"
#include "core/boards/analog/PbxResetControl.h"
#include "core/boards/pbx/DecoderUpload.h"
#include "core/boards/pbx/PbxAudioMode.h"
#include "core/boards/pbx/PbxBoardInfo.h"
#include "core/boards/pbx/PbxChannelSelect.h"
#include "core/boards/pbx/PbxFileUpload.h"
#include "core/boards/pbx/PhoneSystemTable.h"
#include "core/boards/shared/BootControl.h"
#include "core/codecs/PhoneSystemCandidates.h"
#include "core/feature/BoardCommand.h"

#include "platform/base/Tick.h"

#include "tests/sim_link/SimBoardsFixture.h"

#include <random>
#include <vector>

namespace {

struct PbxBoardLink : simlink::SimBoards {
    // The PBX features of the decoder install, made before the links open.
    struct Features {
        PbxFileUpload upload;
        PbxResetControl reset;
        PhoneSystemTable table;
        PbxAudioMode audio;
        PbxChannelSelect channels;
        explicit Features(AnalogPbxComm& link)
            : upload(link), reset(link), table(link), audio(link), channels(link) {}
        DecoderUpload installer() {
            return DecoderUpload({upload, reset, table, audio, channels}, DecoderUpload::Pauses{20, 50, 20});
        }
    };
};

TEST_F(PbxBoardLink, TableListsExactlyTheCandidatesWhoseFileExists) {
    std::mt19937 random(11);
    std::vector<std::string> expected;
    for (const auto& c : PhoneSystemCandidates::all()) {
        const std::string file = c.decoderFile;
        if (file != "f1024026.ngx" && file != "f1024010.ngx" && random() % 3 == 0) {
            writeDevice(std::string("\\kzo\\") + c.decoderFile,
                        boards_test::decoderBytes(c.manufacturer, c.model, 10));
            expected.push_back(c.decoderFile);
        }
    }
    // A folder by a decoder's name, and a decoder only in "\windows\", do not count.
    ASSERT_TRUE(plat::DeviceFileSystem::current()->createFolder("\\kzo\\f1024026.ngx").ok());
    writeDevice("\\windows\\f1024010.ngx", {7, 1});
    writeDevice("\\kzo\\f1024039.ngx", {1, 1});

    Features f(com7);
    const auto links = openLinksInBody();
    std::vector<std::string> listed;
    for (int i = 0; i < f.table.count(); ++i)
        listed.push_back(f.table.entryAt(i)->decoderFile());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(f.table.entryAt(f.table.count()), nullptr);

    // The board reports Toshiba, whose file is a folder here: nothing is current. (The first request on
    // the links just opened: the tries of a run, for a simulator starved meanwhile.)
    ASSERT_EQ(f.table.query(BoardCommand::kRunTries, nullptr), 1);
    EXPECT_EQ(f.table.currentIndex(), -1);
}

TEST_F(PbxBoardLink, UploadSendsBlocksZeroToTwoAndTheBoardReportsTheUploadedSystem) {
    const auto decoder = boards_test::decoderBytes(2, 6, 2500);
    writeDevice("\\kzo\\f1024052.ngx", decoder);
    writeDevice("\\kzo\\f1024026.ngx", boards_test::decoderBytes(22, 1, 100));
    Features f(com7);
    const auto links = openLinksInBody();
    ASSERT_EQ(f.table.query(BoardCommand::kRunTries, nullptr), 1);
    ASSERT_NE(f.table.current(), nullptr);
    EXPECT_EQ(f.table.current()->longName(), "Toshiba");

    DecoderUpload installer = f.installer();
    std::vector<unsigned> progress;
    installer.setProgress([&](unsigned blocks, std::uint64_t, std::uint64_t) { progress.push_back(blocks); });
    ASSERT_TRUE(installer.run("f1024052.ngx", nullptr)) << installer.error();
    EXPECT_EQ(installer.blocksSent(), 3u);
    EXPECT_EQ(progress, (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(framesTo("PBX", 30), 3u);

    const auto uploaded = sim.pbx().uploadedDecoder();
    ASSERT_EQ(uploaded.size(), 3u * 1024u);
    EXPECT_TRUE(std::equal(decoder.begin(), decoder.end(), uploaded.begin()));
    EXPECT_TRUE(std::all_of(uploaded.begin() + 2500, uploaded.end(), [](std::uint8_t b) { return b == 0; }));

    EXPECT_EQ(sim.pbx().resets(), 1u);
    ASSERT_NE(f.table.current(), nullptr);
    EXPECT_EQ(f.table.current()->longName(), "Avaya Definity Console302");
    std::uint8_t m = 0, model = 0;
    f.table.reported(&m, &model, nullptr);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(model, 6);
    // The system's own settings: mu-law kept, channels 1 and 2.
    EXPECT_EQ(f.audio.get(), 0x22);
    EXPECT_EQ(sim.pbx().state(20), (sim::Board::Bytes{1, 2}));
}

TEST_F(PbxBoardLink, AnExactMultipleOfTheBlockSizeAndAMissingFile) {
    const auto decoder = boards_test::decoderBytes(22, 1, 2048);
    writeDevice("\\windows\\f1024026.ngx", decoder);
    Features f(com7);
    const auto links = openLinksInBody();
    DecoderUpload installer = f.installer();
    ASSERT_TRUE(installer.run("f1024026.ngx", nullptr));
    EXPECT_EQ(installer.blocksSent(), 2u);
    EXPECT_EQ(sim.pbx().uploadedDecoder(), decoder);

    EXPECT_FALSE(installer.run("f1024001.ngx", nullptr));
    EXPECT_EQ(installer.error().rfind("Error opening f1024001.ngx: ", 0), 0u) << installer.error();
}

TEST_F(PbxBoardLink, AudioChannelsInformationAndBootControl) {
    PbxAudioMode audio(com7);
    PbxChannelSelect channels(com7);
    PbxBoardInfo info(com7);
    BootControl boot(com7, AnalogPbxComm::kPbxBoard);
    sim::PbxBoard::InfoImage image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 3);
    sim.pbx().setInfo(image);
    const auto links = openLinksInBody();

    ASSERT_EQ(audio.query(2, nullptr), 1);
    EXPECT_EQ(audio.get(), 0x22);
    EXPECT_EQ(audio.write(0x22, 2, nullptr), 1); // unchanged: the first reply answers
    EXPECT_EQ(audio.write(0x21, 2, nullptr), 1);
    EXPECT_EQ(sim.pbx().state(22), (sim::Board::Bytes{0x21}));

    ASSERT_EQ(channels.query(2, nullptr), 1);
    std::uint8_t a = 9, b = 9;
    channels.get(&a, &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(channels.write(3, 2, 2, nullptr), 1);

    ASSERT_EQ(info.readBlock(0, 1024, 2, nullptr), 1);
    std::vector<std::uint8_t> copied(1024);
    ASSERT_TRUE(info.copy(0, 1024, copied.data()));
    EXPECT_TRUE(std::equal(copied.begin(), copied.end(), image.begin()));
    const std::uint8_t bytes[2] = {0xAA, 0x55};
    ASSERT_EQ(info.writeBlock(1000, 2, bytes, 2, nullptr), 1);
    EXPECT_EQ(sim.pbx().info()[1001], 0x55);

    EXPECT_EQ(boot.query(2, nullptr), 1);
    EXPECT_EQ(boot.set(1, 2, nullptr), 1);
    EXPECT_TRUE(sim.pbx().inBootLoader());
}

TEST_F(PbxBoardLink, KeepAliveQueriesTheAnalogBoardOnlyAfterSilence) {
    LinkKeepAlive keepAlive(com7, 20, 150);
    const auto links = openLinksInBody();
    ASSERT_EQ(keepAlive.start(nullptr, 0, 0), 1);
    EXPECT_TRUE(eventually([&] { return framesTo("AUC", 3) >= 2 && framesTo("AUC", 23) >= 2; }));
    keepAlive.stop(3000);
}

TEST_F(PbxBoardLink, KeepAliveAsksASilentPbxBoardUntilItAnswersAgain) {
    // Nothing else asks the PBX board anything while no screen uses it: without these queries a board
    // once known silent would stay so in the status line after it answered again.
    LinkKeepAlive keepAlive(com7, 20, 60000);
    const auto links = openLinksInBody();
    sim.pbx().setSilent(true);
    com7.send(AnalogPbxComm::kPbxBoard, LinkKeepAlive::kBootControlQuery, 0, nullptr);
    plat::setTickOffsetForTest(BoardAnswering::kSilentAfterMs); // the rest a second after the first
    for (std::uint32_t i = 1; i < BoardAnswering::kSilentAfterSends; ++i)
        com7.send(AnalogPbxComm::kPbxBoard, LinkKeepAlive::kBootControlQuery, 0, nullptr);
    plat::setTickOffsetForTest(0);
    ASSERT_FALSE(com7.answers(AnalogPbxComm::kPbxBoard));
    ASSERT_EQ(keepAlive.start(nullptr, 0, 0), 1);
    sim.pbx().setSilent(false);
    EXPECT_TRUE(eventually([&] { return com7.answers(AnalogPbxComm::kPbxBoard); }));
    keepAlive.stop(3000);
}

TEST_F(PbxBoardLink, AWatchedPbxBoardIsAskedWhenQuietSoItsSilenceIsKnown) {
    // Nothing else asks the PBX board anything while a screen that uses it is idle: a board that falls
    // silent then would never be counted so.
    LinkKeepAlive keepAlive(com7, 20, 60000, 150);
    const auto links = openLinksInBody();
    keepAlive.watchPbx(true);
    ASSERT_EQ(keepAlive.start(nullptr, 0, 0), 1);
    ASSERT_TRUE(eventually([&] { return framesTo("PBX", LinkKeepAlive::kBootControlQuery) > 0; }));
    EXPECT_TRUE(com7.answers(AnalogPbxComm::kPbxBoard));
    sim.pbx().setSilent(true);
    EXPECT_TRUE(eventually([&] { return !com7.answers(AnalogPbxComm::kPbxBoard); }));
    sim.pbx().setSilent(false);
    EXPECT_TRUE(eventually([&] { return com7.answers(AnalogPbxComm::kPbxBoard); }));
    keepAlive.watchPbx(false);
    keepAlive.stop(3000);
}

TEST_F(PbxBoardLink, AQuietAnalogBoardIsAskedWhileTheWatchedPbxBoardKeepsTheLinkBusy) {
    // The PBX board's answers keep the link from ever being quiet; the analog board, which nothing asks
    // on an idle screen, must still be asked once it has said nothing for the silence time, or a board
    // that answers again after a silence is never seen back.
    LinkKeepAlive keepAlive(com7, 20, 300, 50);
    const auto links = openLinksInBody();
    const std::size_t before = framesTo("AUC", LinkKeepAlive::kBootControlQuery);
    keepAlive.watchPbx(true);
    ASSERT_EQ(keepAlive.start(nullptr, 0, 0), 1);
    EXPECT_TRUE(eventually([&] { return framesTo("AUC", LinkKeepAlive::kBootControlQuery) > before; }));
    keepAlive.watchPbx(false);
    keepAlive.stop(3000);
}

} // namespace

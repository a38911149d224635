// The decoder installer against the simulated PBX board: blocks, the restart that follows them, the
// file's two places, the one error box, Cancel, and the progress bar.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/screens/system/SimDeviceFixture.h"

#include "resources/dialogs/base/BaseTemplates.h"
#include "screens/system/DlgInstallDecoder.h"
#include "ui/DlgMessageOK.h"

#include "platform/base/DebugOutput.h"
#include "platform/gui/KeyInjector.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Surface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

using dialogs_test::SimDeviceTest;

// Short pauses around the board's restart, so the tests do not wait the device's seconds.
constexpr DecoderUpload::Pauses kQuick{20, 50, 20};

class InstallDecoder : public SimDeviceTest {
protected:
    void SetUp() override {
        SimDeviceTest::SetUp();
        ASSERT_TRUE(main.createMessageOnly());
        plat::setMainWindow(main.hwnd());
    }
    void TearDown() override {
        main.destroyWindow();
        SimDeviceTest::TearDown();
    }
    // Runs the installer modally to its own end.
    int install(const DecoderChoice& choice) {
        DlgInstallDecoder dialog(choice, device(), kQuick, nullptr);
        runner.push(plat::ScriptedModalRunner::runLoop());
        return dialog.doModal();
    }
    dialogs_test::DispatchingMainWindow main;
    plat::ScriptedModalRunner runner;
};

const DecoderChoice kConsole{"f1024052.ngx", "Avaya Definity Console302"};

TEST_F(InstallDecoder, WholeBlocksThenTheRestartAndTheNewSystemsSettings) {
    // Exactly three blocks: the third read fills the buffer, the fourth finds the end.
    const auto decoder = boards_test::decoderBytes(2, 6, 3 * 1024);
    writeDevice("\\kzo\\f1024052.ngx", decoder);
    device().phoneSystems.build();
    sim.pbx().setState(22, {0x01}); // a-law: the system wants mu-law
    const std::size_t before = logSize();

    EXPECT_EQ(install(kConsole), 1);
    EXPECT_EQ(runner.templatesSeen(), std::vector<int>{DlgInstallDecoder::kTemplateId});
    EXPECT_EQ(sim.pbx().uploadedDecoder(), decoder);
    EXPECT_EQ(sim.pbx().resets(), 1u);

    // Blocks, then hold and release the PBX board, its new system, its audio byte, the system's
    // codec law and channels.
    std::vector<std::string> sent = requestsOnce(before);
    const std::vector<std::string> expected = {"PBX 30", "PBX 30", "PBX 30", "AUC 60", "AUC 60",
                                               "PBX 17", "PBX 23", "PBX 22", "PBX 20"};
    EXPECT_EQ(sent, expected);
    ASSERT_NE(device().phoneSystems.current(), nullptr);
    EXPECT_EQ(device().phoneSystems.current()->longName(), "Avaya Definity Console302");
    EXPECT_EQ(sim.pbx().state(22), (sim::Board::Bytes{0x21}));
    EXPECT_EQ(sim.pbx().state(20), (sim::Board::Bytes{1, 2}));
    EXPECT_EQ(sim.analog().state(60), (sim::Board::Bytes{128}));
}

TEST_F(InstallDecoder, TheFileIsLookedForInKzoThenInWindows) {
    struct Case {
        const char* where;
        std::size_t size;
        std::size_t blocks;
    };
    for (const Case& c : {Case{"\\windows\\", 2500, 3}, Case{"\\kzo\\", 1, 1}}) {
        SCOPED_TRACE(c.where);
        std::filesystem::remove_all(root / "kzo" / "f1024052.ngx");
        std::filesystem::remove_all(root / "windows" / "f1024052.ngx");
        const auto decoder = boards_test::decoderBytes(2, 6, c.size);
        writeDevice(std::string(c.where) + "f1024052.ngx", decoder);
        const std::size_t blocks = framesTo("PBX", 30);
        EXPECT_EQ(install(kConsole), 1);
        EXPECT_EQ(framesTo("PBX", 30) - blocks, c.blocks);
        const auto uploaded = sim.pbx().uploadedDecoder();
        ASSERT_EQ(uploaded.size(), c.blocks * 1024);
        EXPECT_TRUE(std::equal(decoder.begin(), decoder.end(), uploaded.begin()));
    }
    // A folder by the decoder's name in "\kzo\" does not hide the file in "\windows\".
    std::filesystem::remove_all(root / "kzo" / "f1024052.ngx");
    ASSERT_TRUE(plat::DeviceFileSystem::current()->createFolder("\\kzo\\f1024052.ngx").ok());
    writeDevice("\\windows\\f1024052.ngx", boards_test::decoderBytes(2, 6, 100));
    EXPECT_EQ(install(kConsole), 1);
}

TEST_F(InstallDecoder, AnAbsentFileGivesOneErrorBoxAndClosesWithCancel) {
    std::string shown;
    DlgInstallDecoder dialog({"f1024001.ngx", "Nortel Meridian phone"}, device(), kQuick, nullptr);
    runner.push(plat::ScriptedModalRunner::runLoop());
    runner.push([&shown](plat::Dialog& box) {
        shown = box.itemText(DlgMessageOK::kTextId);
        return 1;
    });
    EXPECT_EQ(dialog.doModal(), 2);
    EXPECT_EQ(runner.templatesSeen(),
              (std::vector<int>{DlgInstallDecoder::kTemplateId, BaseTemplates::kMessageOK}));
    EXPECT_EQ(shown, "Error opening f1024001.ngx: 00000002");
    EXPECT_EQ(runner.unscripted(), 0);
    EXPECT_EQ(framesTo("PBX", 30), 0u);
    EXPECT_EQ(framesTo("AUC", 60), 0u);
}

TEST_F(InstallDecoder, CancelStopsAnUploadTheBoardDoesNotAnswer) {
    writeDevice("\\kzo\\f1024052.ngx", boards_test::decoderBytes(2, 6, 10 * 1024));
    sim.pbx().setSilent(true); // the first block is sent again and again
    DlgInstallDecoder dialog(kConsole, device(), kQuick, nullptr);
    runner.push([this, &dialog](plat::Dialog& d) {
        EXPECT_TRUE(guitest::pumpUntil([this] { return framesTo("PBX", 30) >= 2; }));
        d.postMessage(plat::WM_COMMAND, plat::IDCANCEL, 0);
        plat::ScriptedModalRunner::runLoop()(d);
        EXPECT_TRUE(dialog.loader().waitDone(0));
        return d.result();
    });
    EXPECT_EQ(dialog.doModal(), 2);
    const std::size_t sent = framesTo("PBX", 30);
    guitest::pumpFor(1700); // longer than one block's wait: nothing more goes out
    EXPECT_EQ(framesTo("PBX", 30), sent);
    EXPECT_EQ(framesTo("AUC", 60), 0u);
    EXPECT_EQ(runner.templatesSeen(), std::vector<int>{DlgInstallDecoder::kTemplateId});
}

// Only Cancel ends an install early: OK, Enter (the front panel's, as the platform's key), a close
// asked from outside (the main window's pending action) and a tap on the screen under the installer
// mid-upload leave a note to wait, and the install runs to its end: the PBX board held and let run,
// its new system reported, closed with 1.
TEST_F(InstallDecoder, OkEnterACloseFromOutsideAndATapUnderItMidUploadLeaveTheInstallToRunToItsEnd) {
    writeDevice("\\kzo\\f1024052.ngx", boards_test::decoderBytes(2, 6, 8 * 1024));
    device().phoneSystems.build();
    struct Case {
        const char* press;
        std::function<void(plat::Dialog&)> act;
    };
    const Case cases[] = {
        {"OK", [](plat::Dialog& d) { d.postMessage(plat::WM_COMMAND, plat::IDOK, 0); }},
        {"Enter",
         [](plat::Dialog& d) {
             // The key goes where the focus is, as the front panel's Enter does: once the dialog has it.
             EXPECT_TRUE(guitest::pumpUntil([&d] {
                 QWidget* focus = QApplication::focusWidget();
                 return focus && (d.widget()->isAncestorOf(focus) || focus == d.widget());
             }));
             EXPECT_TRUE(plat::KeyInjector::inject(plat::KeyInjector::VK_RETURN));
         }},
        {"a close from outside", [](plat::Dialog& d) { d.endDialog(plat::IDCANCEL); }},
        {"a tap on the screen under it",
         [](plat::Dialog&) {
             QWidget under(plat::Surface::widget());
             under.setGeometry(0, 0, 100, 100);
             under.show();
             under.lower();
             guitest::tapAt(QPoint(50, 50));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        sim.pbx().setPhoneSystem(0x16, 0x01, 0x00); // the old system
        device().phoneSystems.onSystemReport(0x16, 0x01, 0x00, 0);
        const std::size_t before = logSize();
        const std::size_t resets = sim.pbx().resets();
        const std::size_t restarts = framesTo("AUC", 60);
        DlgInstallDecoder dialog(kConsole, device(), kQuick, nullptr);
        std::string note;
        // Mid-upload for sure: the PBX board does not answer the first block, which is sent again and
        // again, until the press has been dealt with.
        sim.pbx().setSilent(true);
        const std::size_t blocks = framesTo("PBX", 30);
        runner.push([&](plat::Dialog& d) {
            EXPECT_TRUE(guitest::pumpUntil([&] { return framesTo("PBX", 30) >= blocks + 2; }, 20000));
            c.act(d);
            EXPECT_TRUE(guitest::pumpUntil(
                [&] { return d.ended() || !d.itemText(DlgInstallDecoder::kNoteId).empty(); }, 20000));
            EXPECT_EQ(framesTo("AUC", 60), restarts) << "dealt with after the upload";
            sim.pbx().setSilent(false);
            const int result = plat::ScriptedModalRunner::runLoop()(d);
            note = d.itemText(DlgInstallDecoder::kNoteId);
            return result;
        });
        EXPECT_EQ(dialog.doModal(), 1);
        EXPECT_EQ(note, DlgInstallDecoder::kWaitText);
        // The PBX board held (0), then let run (128), and asked its new system.
        std::vector<std::uint8_t> resetBytes;
        const auto entries = sim.frameLog().entries();
        for (std::size_t i = before; i < entries.size(); ++i)
            if (entries[i].board == "AUC" && entries[i].code == 60 &&
                entries[i].direction == sim::FrameLogEntry::Direction::ToBoard && !entries[i].head.empty())
                resetBytes.push_back(entries[i].head[0]);
        EXPECT_EQ(resetBytes, (std::vector<std::uint8_t>{0x00, 0x80}));
        EXPECT_EQ(sim.pbx().resets(), resets + 1);
        ASSERT_NE(device().phoneSystems.current(), nullptr);
        EXPECT_EQ(device().phoneSystems.current()->longName(), "Avaya Definity Console302");
        EXPECT_EQ(sim.pbx().uploadedDecoder().size(), 8u * 1024u);
    }
}

// An upload that ends early without Cancel (the line to the PBX board gone) says so: the phone system
// is named as not installed, and the installer closes with 2.
TEST_F(InstallDecoder, AnUploadEndedEarlyWithoutCancelNamesThePhoneSystemAsNotInstalled) {
    writeDevice("\\kzo\\f1024052.ngx", boards_test::decoderBytes(2, 6, 40 * 1024));
    sim::FaultSettings paced;
    paced.pace = true;
    sim.setFaults(sim::Port::Com7, paced);
    DlgInstallDecoder dialog(kConsole, device(), kQuick, nullptr);
    runner.push([this](plat::Dialog& d) {
        EXPECT_TRUE(guitest::pumpUntil([this] { return framesTo("PBX", 30) >= 2; }, 20000));
        AnalogPbxComm::instance().close();
        return plat::ScriptedModalRunner::runLoop()(d);
    });
    std::string shown;
    runner.push([&shown](plat::Dialog& box) {
        shown = box.itemText(DlgMessageOK::kTextId);
        return 1;
    });
    EXPECT_EQ(dialog.doModal(), 2);
    EXPECT_EQ(shown, "Avaya Definity Console302 was not installed.");
    EXPECT_EQ(runner.unscripted(), 0);
}

// A stop while the PBX board is held in reset still lets it run: the hold (0) is followed by the
// release (128).
TEST_F(InstallDecoder, CancelWhileThePbxBoardIsHeldLetsItRun) {
    writeDevice("\\kzo\\f1024052.ngx", boards_test::decoderBytes(2, 6, 1024));
    constexpr DecoderUpload::Pauses kLongHold{20, 20000, 20};
    DlgInstallDecoder dialog(kConsole, device(), kLongHold, nullptr);
    runner.push([this](plat::Dialog& d) {
        EXPECT_TRUE(guitest::pumpUntil([this] { return framesTo("AUC", 60) >= 1; }, 20000));
        d.postMessage(plat::WM_COMMAND, plat::IDCANCEL, 0);
        return plat::ScriptedModalRunner::runLoop()(d);
    });
    EXPECT_EQ(dialog.doModal(), 2);
    ASSERT_TRUE(guitest::pumpUntil([this] { return framesTo("AUC", 60) >= 2; }, 20000));
    std::vector<std::uint8_t> resetBytes;
    for (const sim::FrameLogEntry& e : sim.frameLog().entries())
        if (e.board == "AUC" && e.code == 60 && e.direction == sim::FrameLogEntry::Direction::ToBoard &&
            !e.head.empty())
            resetBytes.push_back(e.head[0]);
    ASSERT_GE(resetBytes.size(), 2u);
    EXPECT_EQ(resetBytes.front(), 0x00);
    EXPECT_EQ(resetBytes.back(), 0x80);
    EXPECT_EQ(sim.pbx().resets(), 1u);
}

// The program's end (the exit, Power Off) ends the installer's loop without a close. An install under
// way then, mid-upload or in the pause between the last block and the PBX board's hold, is cut, and the
// log says the phone system was not installed; one that had ended says nothing of a cut.
TEST_F(InstallDecoder, AnInstallCutByTheProgramsEndIsLoggedAsNotInstalled) {
    writeDevice("\\kzo\\f1024052.ngx", boards_test::decoderBytes(2, 6, 2 * 1024));
    device().phoneSystems.build();
    struct Case {
        const char* when;
        bool pbxSilent;               // the first block is sent again and again
        DecoderUpload::Pauses pauses; // a long pause after the file holds the loader there
        std::function<bool(DlgInstallDecoder&)> reached;
        bool cut;
    };
    const Case cases[] = {
        {"mid-upload", true, kQuick, [this](DlgInstallDecoder&) { return framesTo("PBX", 30) >= 2; }, true},
        {"after the last block, before the hold", false, DecoderUpload::Pauses{600000, 20, 20},
         [this](DlgInstallDecoder&) { return sim.pbx().uploadedDecoder().size() == 2 * 1024; }, true},
        {"once installed", false, kQuick,
         [](DlgInstallDecoder& dialog) { return dialog.loader().waitDone(0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        std::vector<std::string> lines;
        plat::DebugOutput::setSink([&lines](std::string_view line) {
            if (line.find("DlgInstallDecoder") != std::string_view::npos) lines.emplace_back(line);
        });
        sim.pbx().setSilent(c.pbxSilent);
        const std::size_t restarts = framesTo("AUC", 60);
        {
            DlgInstallDecoder dialog(kConsole, device(), c.pauses, nullptr);
            runner.push([&](plat::Dialog&) {
                EXPECT_TRUE(guitest::pumpUntil([&] { return c.reached(dialog); }, 20000));
                return 0; // the loop ends as the program's end ends it: no close
            });
            dialog.doModal();
        }
        plat::DebugOutput::resetSink();
        sim.pbx().setSilent(false);
        const bool logged = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("the install was cut by the program's end: Avaya Definity Console302 was not "
                          "installed.") != std::string::npos;
        });
        EXPECT_EQ(logged, c.cut);
        if (c.cut) EXPECT_EQ(framesTo("AUC", 60), restarts) << "the PBX board was never held";
    }
}

TEST_F(InstallDecoder, TheBarFollowsTheBlocksAndTheScreenIsSavedMidUpload) {
    // At the line's own speed a block takes about 90 ms.
    sim::FaultSettings paced;
    paced.pace = true;
    sim.setFaults(sim::Port::Com7, paced);
    constexpr std::size_t kBlocks = 40;
    writeDevice("\\kzo\\f1024052.ngx", boards_test::decoderBytes(2, 6, kBlocks * 1024));
    DlgInstallDecoder dialog(kConsole, device(), DecoderUpload::Pauses{}, nullptr);
    QElapsedTimer clock;
    int midway = -1;
    std::string text;
    runner.push([&](plat::Dialog& d) {
        EXPECT_EQ(dialog.progressBar().getPos(), DlgInstallDecoder::kProgressStart);
        text = d.itemText(DlgInstallDecoder::kTextId);
        EXPECT_TRUE(guitest::pumpUntil([&] { return dialog.progressBar().getPos() >= 25; }, 20000));
        midway = dialog.progressBar().getPos();
        const std::string path = guitest::outPath("install_decoder_mid_upload.png");
        EXPECT_TRUE(plat::Surface::savePng(path)) << path;
        return plat::ScriptedModalRunner::runLoop()(d);
    });
    clock.start();
    EXPECT_EQ(dialog.doModal(), 1);
    const qint64 ms = clock.elapsed();
    std::printf("paced install of a %zu KB decoder: %lld ms (the restart's pauses are 3,350 ms of it)\n",
                kBlocks, static_cast<long long>(ms));
    EXPECT_EQ(text, "Avaya Definity Console302");
    EXPECT_GE(midway, 25);
    EXPECT_LT(midway, static_cast<int>(kBlocks) + DlgInstallDecoder::kProgressStart);
    // The last acknowledged block is 39: the bar ends at 44.
    EXPECT_EQ(dialog.progressBar().getPos(),
              static_cast<int>(kBlocks) - 1 + DlgInstallDecoder::kProgressStart);
}

} // namespace

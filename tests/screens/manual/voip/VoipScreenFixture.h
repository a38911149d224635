#pragma once
// The VoIP analyzer screen shown as the main screen shows it, with a device root of the test's own
// (DeviceRootTest), modal dialogs run through a scripted runner, a recording play-back device and
// captures written into the root's \CF folder.

#include "tests/screens/support/DeviceRootTest.h"
#include "tests/voip/VoipTestSupport.h"

#include "core/model/Observable.h"
#include "core/startup/Device.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/RecordingAudioSink.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "screens/manual/voip/DlgManualVoIPPlus.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "voip/PcapFileChoice.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QWindow>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace voipscreen_test {

// A call of `seconds`: two RTP streams of 50 packets a second each way (the second 1 ms after the
// first), SIP between the same hosts at the start and the end, and one HTTP exchange. Each RTP payload
// byte is the packet's sequence number plus its place, so the played sound can be checked.
inline void writeCall(const std::filesystem::path& path, int seconds) {
    std::string bytes = voiptest::pcapHeader();
    const auto rtp = voiptest::rtpPacket;
    const std::vector<std::uint8_t> sip{'I', 'N', 'V', 'I', 'T', 'E', ' ', 's', 'i', 'p', ':', 'x', ' ', 'S', 'I', 'P',
                                        '/', '2', '.', '0', '\r', '\n'};
    const std::uint32_t t0 = 1000;
    bytes += voiptest::pcapRecord({t0, 0, voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 5060, 5060, sip)});
    bytes += voiptest::pcapRecord({t0, 500, voiptest::ipv4Frame(17, {10, 0, 0, 2}, {10, 0, 0, 1}, 5060, 5060, sip)});
    bytes += voiptest::pcapRecord({t0, 800, voiptest::ipv4Frame(6, {10, 0, 0, 1}, {10, 0, 0, 9}, 40100, 80, {1, 2, 3})});
    for (int n = 0; n < seconds * 50; ++n) {
        const std::uint32_t us = 20000u * static_cast<std::uint32_t>(n) + 10000u;
        const std::uint16_t seq = static_cast<std::uint16_t>(n);
        bytes += voiptest::pcapRecord(
            {t0 + us / 1000000u, us % 1000000u, voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 40000, 40002, rtp(seq, 0))});
        bytes += voiptest::pcapRecord({t0 + (us + 1000u) / 1000000u, (us + 1000u) % 1000000u,
                                       voiptest::ipv4Frame(17, {10, 0, 0, 2}, {10, 0, 0, 1}, 40002, 40000, rtp(seq, 0x40))});
    }
    const std::uint32_t end = t0 + static_cast<std::uint32_t>(seconds);
    bytes += voiptest::pcapRecord({end, 100000, voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 5060, 5060, sip)});
    voiptest::writeFile(path, bytes);
}

class VoipScreenTest : public screentest::DeviceRootTest {
protected:
    void SetUp() override {
        DeviceRootTest::SetUp();
        if (HasFatalFailure()) return;
        ShellSettings::instance().testRunning.set(0, 0);
        savedPlusHW = Device::instance().wirePairs.getPlusHW();
        Device::instance().wirePairs.setPlusHW(1);
        // No board link here: Listen finds no pair to park, as on a device whose line input is free.
        Device::instance().wirePairs.getPair(savedPrimary, savedSecondary);
        Device::instance().wirePairs.setPair(0, 0, 0);
        voip::PcapFileChoice::instance().clear();

        screen = std::make_unique<DlgManualVoIPPlus>(nullptr);
        auto recording = std::make_unique<plat::RecordingAudioSink>();
        sink = recording.get();
        screen->useAudioSink(std::move(recording));
        ASSERT_TRUE(screen->create());
        screen->show();
        screen->reset();
    }

    void TearDown() override {
        if (screen) {
            screen->screenChangeAllowed();
            screen->hide();
            screen->destroyWindow();
            screen.reset();
        }
        voip::PcapFileChoice::instance().clear();
        Device::instance().wirePairs.setPair(savedPrimary, savedSecondary, 0);
        Device::instance().wirePairs.setPlusHW(savedPlusHW);
        DeviceRootTest::TearDown();
    }

    void command(int id, int code = plat::BN_CLICKED) {
        screen->sendMessage(plat::WM_COMMAND, plat::makeWParam(id, code), 0);
    }
    // The capture file at \CF\<name>, chosen as the "Open PCAP File" chooser chooses it.
    std::string placeCapture(const std::filesystem::path& from, const std::string& name) {
        std::filesystem::copy_file(from, root / "CF" / name, std::filesystem::copy_options::overwrite_existing);
        return "\\CF\\" + name;
    }
    // Chooses the file and presses Load File ("Run File"); waits for the replay's end.
    bool replay(const std::string& devicePath, bool quickScan = true, bool wait = true) {
        voip::PcapFileChoice::instance().choose(devicePath);
        screen->options().quickScan = quickScan;
        command(VoipTemplates::kLoadFileId);
        return !wait || waitRunEnd();
    }
    bool waitRunEnd(int ms = 60000) {
        const bool ended = guitest::pumpUntil(
            [this] { return !screen->workerActive() && screen->itemText(VoipTemplates::kLoadFileId) == "Load File"; },
            ms);
        guitest::pumpFor(50);
        return ended;
    }
    // A tap on a row of a list, pressed and released at its screen position on the screen's window, as
    // the platform delivers the pen.
    void tapRow(plat::ReportList& list, int row) {
        auto* tree = dynamic_cast<QTreeWidget*>(list.widget());
        ASSERT_TRUE(tree && tree->topLevelItem(row));
        tree->scrollToItem(tree->topLevelItem(row));
        QWidget* surface = plat::Surface::widget();
        const QPoint at =
            tree->viewport()->mapTo(surface, tree->visualItemRect(tree->topLevelItem(row)).center());
        QWindow* window = surface->windowHandle();
        ASSERT_NE(window, nullptr);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, window->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(window, &e);
        }
    }
    std::string text(int id) const { return screen->itemText(id); }
    void savePng(const std::string& name) {
        screen->invalidate(true);
        guitest::pumpFor(120);
        const QImage image = screen->grabImage();
        EXPECT_TRUE(image.save(QString::fromStdString(guitest::outPath(name)))) << name;
    }
    std::vector<std::string> column(plat::ReportList& list, int c) {
        std::vector<std::string> out;
        for (int r = 0; r < list.getItemCount(); ++r)
            out.push_back(list.getItemText(r, c));
        return out;
    }

    plat::ScriptedModalRunner runner;
    plat::RecordingAudioSink* sink = nullptr;
    std::unique_ptr<DlgManualVoIPPlus> screen;

private:
    std::uint8_t savedPrimary = 0, savedSecondary = 0;
    std::uint32_t savedPlusHW = 0;
};

} // namespace voipscreen_test

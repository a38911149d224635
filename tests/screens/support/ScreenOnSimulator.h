#pragma once
// A test screen over the in-process simulator, as the main screen runs it: the program's own links
// opened on the simulator's terminals, a device root of the test's own, a scripted runner for the modal
// dialogs, the pair model the shell installs, and the screen of type S created, shown and reset. What a
// family of screens needs of the device, the settings and the line goes in its prepare() (the links are
// open by then) and restore(); onSimulatorStarted() comes before the links open. The pair, the analog
// board's mode and the speaker a screen changes are put back before the links close.

#include "tests/screens/support/DeviceRootTest.h"
#include "tests/screens/support/DeviceStateKeeper.h"
#include "tests/ui/FakePairModel.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/startup/Device.h"
#include "jobdb/JobDatabase.h"
#include "passes/audio/AudioBuffers.h"
#include "platform/base/AudioSourceFactory.h"
#include "platform/gui/ReportList.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "screens/jobdb/DlgRetrieveData.h"
#include "sim/LineAudio.h"
#include "sim/Simulator.h"
#include "ui/ShellSettings.h"

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace screentest {

template <class S> class ScreenOnSimulator : public DeviceRootTest {
protected:
    void SetUp() override {
        DeviceRootTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(sim.start()) << sim.error();
        onSimulatorStarted();
        if (HasFatalFailure()) return;
        SerialPortMap::set("COM6:", sim.com6Path());
        SerialPortMap::set("COM7:", sim.com7Path());
        Device& d = Device::instance(); // its features listen before the links open
        ASSERT_TRUE(SmcComm::instance().open());
        ASSERT_TRUE(AnalogPbxComm::instance().open());
        ShellSettings::instance().testRunning.set(0, 0);
        deviceState.take(d);
        linksOpen = true;
        prepare(d);
        if (HasFatalFailure()) return;
        PairSelectionModel::install(&pairs);
        screen = std::make_unique<S>(nullptr);
        ASSERT_TRUE(screen->create());
        screen->show();
        screen->reset();
        // The set-up the screen sent, done before the test begins.
        ASSERT_TRUE(guitest::pumpUntil([this] { return !screen->boardRequests().busy(); }, 60000))
            << "the screen's set-up did not end";
    }

    void TearDown() override {
        if (screen) {
            screen->stop();
            // The screen's board work (its requests, its run's body and put-back) ends before the boards
            // are put back: going away, the screen would cut it, and its late replies would meet ours.
            EXPECT_TRUE(guitest::pumpUntil(
                [this] { return !screen->boardRequests().busy() && !screen->worker().bodyRunning(); }, 60000))
                << "the screen's board work did not end";
            screen->hide();
            screen->destroyWindow();
            screen.reset();
        }
        PairSelectionModel::install(nullptr);
        if (linksOpen) {
            // A board that answers again counts as silent until it is heard, and a request to a board that
            // counts as silent is sent once and hardly waited for: the put-back goes again until the
            // boards confirm it (the first reply makes the board heard).
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            bool putBack = deviceState.putBack(Device::instance());
            while (!putBack && std::chrono::steady_clock::now() < until)
                putBack = deviceState.putBack(Device::instance());
            EXPECT_TRUE(putBack) << "the boards took back the state";
        }
        jobdb::JobDatabase::instance().close();
        if (simulatorAudio) {
            AudioBuffers::setLimitMs(AudioBuffers::kLimitMs);
            Device::instance().audioInput.close();
            plat::AudioSourceFactory::setSimulatorPath("");
            plat::AudioSourceFactory::setSoundCardAllowed(true);
        }
        SmcComm::instance().close();
        AnalogPbxComm::instance().close();
        sim.stop();
        SerialPortMap::clear();
        ShellSettings::instance().testRunning.set(0, 0);
        restore();
        DeviceRootTest::TearDown();
    }

    // The simulator's line, board timings and so on, before the links open.
    virtual void onSimulatorStarted() {}
    // The device and settings the family's screens start from; the links are open.
    virtual void prepare(Device& d) = 0;
    // Puts back what prepare() changed that outlives the test; the links are closed.
    virtual void restore() {}

    // The pair a-b selected as the shell selects it before a screen comes up.
    void selectPairFirst(Device& d, std::uint8_t a, std::uint8_t b) {
        d.wirePairs.setPair(a, b, 1);
        pairs.primary = a;
        pairs.secondary = b;
    }
    // The manual screens' start: one pair, no continuous run, no compare.
    void manualSettings(Device& d, std::uint8_t a, std::uint8_t b) {
        ShellSettings& s = ShellSettings::instance();
        s.pairsMode.set(2, 0);
        s.continuousMode.set(0, 0);
        s.compareMode.set(0, 0);
        s.compareDifference.set(0, 0);
        d.wirePairs.setPairMode(0, 0);
        selectPairFirst(d, a, b);
    }
    // The audio input read from the simulator's line audio instead of a sound card.
    void useSimulatorAudio(Device& d) {
        plat::AudioSourceFactory::setSoundCardAllowed(false);
        plat::AudioSourceFactory::setSimulatorPath(sim.audioPath());
        simulatorAudio = true;
        // The line audio always comes: the bound only stops a run that would hang.
        AudioBuffers::setLimitMs(60000);
        d.audioInput.close();
        ASSERT_EQ(d.audioInput.open(), 0);
    }

    void command(int id, int code) { screen->sendMessage(plat::WM_COMMAND, plat::makeWParam(id, code), 0); }
    void click(int id) { command(id, plat::BN_CLICKED); }
    void clickStart() { click(S::kStartStopId); }
    static bool running() { return ShellSettings::instance().testRunning.get() != 0; }
    // Whether the screen's run is over; a sequence screen also waits for its pass's body.
    virtual bool idle() { return !running(); }
    bool waitIdle(int ms = 120000) {
        return guitest::pumpUntil([this] { return idle(); }, ms);
    }
    void lineWith(const std::string& text) {
        std::string error;
        ASSERT_TRUE(sim.lineModel().parse(text, error)) << error;
    }
    // The ordered row of the pair of wires a-b.
    static int rowOf(int a, int b) {
        int row = -1;
        Device::instance().wireMap.wiresToPair(a, b, &row);
        return row;
    }
    // The loudest sample of a second of the line's audio on a-b, from the middle (128).
    int linePeak(int a, int b) {
        std::vector<std::uint8_t> s(sim::LineAudio::kSampleRate);
        sim::LineAudio::renderPair(sim.lineModel(), a, b, 0, s.data(), s.size());
        int peak = 0;
        for (std::uint8_t v : s)
            peak = std::max(peak, std::abs(v - 128));
        return peak;
    }
    void savePng(const std::string& name) {
        screen->invalidate(true);
        guitest::pumpFor(80);
        const QImage image = screen->grabImage();
        EXPECT_TRUE(image.save(QString::fromStdString(guitest::outPath(name)))) << name;
    }
    // A new job at \CF\<name>.
    void openJob(const std::string& name) {
        std::filesystem::create_directories(root / "CF");
        ASSERT_EQ(jobdb::JobDatabase::instance().create("\\CF\\" + name, 0), 1);
    }
    // The screen's Save Data with `name` typed into the dialog and OK.
    void saveData(const std::string& name) {
        runner.push([name](plat::Dialog& d) {
            d.setItemText(DlgRetrieveData::kNameId, name);
            d.onOK();
            return d.result();
        });
        screen->sendMessage(plat::WM_APP_SCREEN_CMD, 0, kSaveDataCommand);
    }
    // The screen's Recall Data of the run in the dialog list's row `row`, and OK.
    void recallData(int row = 0) {
        runner.push([row](plat::Dialog& d) {
            dynamic_cast<plat::ReportList*>(d.item(DlgRetrieveData::kListId))->setSelectedRow(row);
            d.onOK();
            return d.result();
        });
        screen->sendMessage(plat::WM_APP_SCREEN_CMD, 0, kRecallDataCommand);
    }
    static constexpr plat::LParam kSaveDataCommand = 3, kRecallDataCommand = 4;

    sim::Simulator sim;
    plat::ScriptedModalRunner runner;
    FakePairModel pairs;
    std::unique_ptr<S> screen;

private:
    bool simulatorAudio = false;
    bool linksOpen = false;
    DeviceStateKeeper deviceState;
};

} // namespace screentest

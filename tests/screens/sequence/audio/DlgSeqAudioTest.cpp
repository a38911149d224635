// The sequence audio screen over the in-process simulator: a full 28-pair analog pass into the current
// stage, a digital pass that keeps the analog levels, the Detect marks, the list's cells against the
// line model, and the screenshot.

#include "tests/platform/gui/GuiTestApp.h"
#include "tests/ui/FakePairModel.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/feature/BoardResult.h"
#include "core/model/ActiveTestKind.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "passes/common/DividedWaits.h"
#include "platform/base/AudioSourceFactory.h"
#include "platform/base/DeviceFileSystem.h"
#include "screens/sequence/audio/DlgSeqAudio.h"
#include "sim/LineAudio.h"
#include "sim/Simulator.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <QImage>

#include <filesystem>
#include <unistd.h>

namespace {

struct DispatchingMainWindow : plat::Window {
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        if (message == plat::WM_APP_NOTIFY && w == 1) BoardResult::dispatchUiSignal(l);
        if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        return 0;
    }
};

using T = SeqAudioTemplates;

} // namespace

class SeqAudioScreenTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ASSERT_TRUE(main.createMessageOnly());
        plat::setMainWindow(main.hwnd());
        root = std::filesystem::temp_directory_path() /
               ("vorne-seqaudio-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare().ok());
        plat::DeviceFileSystem::setCurrent(fs);

        ASSERT_TRUE(sim.start()) << sim.error();
        std::string error;
        ASSERT_TRUE(sim.lineModel().parse("pair *-* vdc=0\ntone pair=1-2 freq=1000 level=-13\n"
                                          "tone pair=3-6 freq=700 level=-19\ntone pair=4-5 freq=500 level=-7\n",
                                          error))
            << error;
        SerialPortMap::set("COM6:", sim.com6Path());
        SerialPortMap::set("COM7:", sim.com7Path());
        Device& d = Device::instance();
        ASSERT_TRUE(SmcComm::instance().open());
        ASSERT_TRUE(AnalogPbxComm::instance().open());
        plat::AudioSourceFactory::setSoundCardAllowed(false);
        plat::AudioSourceFactory::setSimulatorPath(sim.audioPath());
        d.audioInput.close();
        ASSERT_EQ(d.audioInput.open(), 0);
        d.wirePairs.applyHardwareVersion('G');
        ASSERT_EQ(d.modeSelect.setMode(0x02, 90, 5, nullptr), 1);
        ASSERT_EQ(d.audioSource.set(0, 5, nullptr), 1);
        d.wireMap.setAvailableWires(0xFF, 0);
        DividedWaits::setDivisor(6);

        ShellSettings& s = ShellSettings::instance();
        s.testRunning.set(0, 0);
        s.currentStage.set(1, 0);
        s.seqCompareMode.set(0, 0);
        s.seqCompareSource.set(1, 0);
        s.seqCompareStage.set(0, 0);
        jobdb::LiveSequence.clear(0);
        jobdb::LiveSequence.resetIdentity();
        d.wirePairs.setPair(1, 2, 1);
        pairs.primary = 1;
        pairs.secondary = 2;
        PairSelectionModel::install(&pairs);
        screen = std::make_unique<DlgSeqAudio>(nullptr);
        ASSERT_TRUE(screen->create());
        screen->show();
        screen->reset();
        guitest::pumpFor(50);
    }

    void TearDown() override {
        if (screen) {
            screen->stop();
            screen->hide();
            screen->destroyWindow();
            screen.reset();
        }
        DividedWaits::setDivisor(1);
        PairSelectionModel::install(nullptr);
        Device::instance().audioInput.close();
        plat::AudioSourceFactory::setSimulatorPath("");
        plat::AudioSourceFactory::setSoundCardAllowed(true);
        SmcComm::instance().close();
        AnalogPbxComm::instance().close();
        sim.stop();
        SerialPortMap::clear();
        ShellSettings::instance().testRunning.set(0, 0);
        ShellSettings::instance().currentStage.set(0, 0);
        displayModeValue().set(2, 0);
        jobdb::LiveSequence.clear(0);
        plat::setMainWindow(0);
        main.destroyWindow();
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root);
        guitest::GuiTest::TearDown();
    }

    void click(int id) { screen->sendMessage(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0); }
    bool running() const { return ShellSettings::instance().testRunning.get() != 0; }
    bool waitIdle(int ms = 240000) {
        return guitest::pumpUntil([this] { return !running() && !screen->worker().bodyRunning(); }, ms);
    }
    void runPass() {
        click(DlgSeqBase::kStartStopId);
        ASSERT_TRUE(running());
        ASSERT_TRUE(waitIdle()) << "the pass did not end";
    }
    int linePeak(int a, int b) {
        std::vector<std::uint8_t> s(sim::LineAudio::kSampleRate);
        sim::LineAudio::renderPair(sim.lineModel(), a, b, 0, s.data(), s.size());
        int peak = 0;
        for (std::uint8_t v : s)
            peak = std::max(peak, std::abs(v - 128));
        return peak;
    }
    static int rowOf(int a, int b) {
        int row = 0;
        Device::instance().wireMap.wiresToPair(a, b, &row);
        return row;
    }
    void savePng(const std::string& name) {
        screen->invalidate(true);
        guitest::pumpFor(80);
        const QImage image = screen->grabImage();
        EXPECT_TRUE(image.save(QString::fromStdString(guitest::outPath(name)))) << name;
    }

    DispatchingMainWindow main;
    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    sim::Simulator sim;
    FakePairModel pairs;
    std::unique_ptr<DlgSeqAudio> screen;
};

TEST_F(SeqAudioScreenTest, AnalogThenDigitalPassFillTheStageAndTheCellsEqualTheLine) {
    EXPECT_EQ(ActiveTestKind.get(), DlgSeqAudio::kTestKind);
    EXPECT_EQ(screen->sourceLine(), " Analog Audio ");
    EXPECT_EQ(screen->digitalRadioText(), "Test Digital Decode ()") << "no phone system installed";
    runPass();
    displayModeValue().set(0, 1);
    guitest::pumpFor(30);
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b) {
            SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b));
            const SeqAudioModel::Row row = screen->shownRow(rowOf(a, b));
            EXPECT_NEAR(row.analog, linePeak(a, b), 2);
            EXPECT_EQ(row.digital, AudioCellMath::kNoLevel);
            EXPECT_EQ(screen->cellText(rowOf(a, b), SeqAudioList::kAnalog), std::to_string(row.analog));
        }

    // The Detect cell toggles its mark: never set -> 1 -> 0.
    screen->toggleDetect(rowOf(4, 5));
    guitest::pumpFor(20);
    EXPECT_EQ(screen->cellText(rowOf(4, 5), SeqAudioList::kDetect), "Yes");

    // A digital pass on three pairs keeps the analog levels and the mark, and the front end comes back.
    Device::instance().wireMap.setAvailableWires(0x07, 1);
    click(T::kDigitalId);
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->sourceLine() == "Digital Decode ()"; }, 5000));
    std::uint8_t modeBefore = 0, levelBefore = 0;
    Device::instance().modeSelect.getMode(modeBefore, levelBefore);
    runPass();
    const SeqAudioModel::Row r12 = screen->shownRow(rowOf(1, 2));
    EXPECT_NEAR(r12.digital, linePeak(1, 2), 2);
    EXPECT_NEAR(r12.analog, linePeak(1, 2), 2) << "the analog half stays";
    EXPECT_EQ(screen->shownRow(rowOf(4, 5)).digital, AudioCellMath::kNoLevel) << "wire 4 is not available";
    EXPECT_TRUE(screen->shownRow(rowOf(4, 5)).detect);
    std::uint8_t mode = 0, level = 0;
    Device::instance().modeSelect.getMode(mode, level);
    EXPECT_EQ(mode, modeBefore);
    EXPECT_EQ(level, levelBefore) << "the operator's level comes back after the digital pass";
    Device::instance().wireMap.setAvailableWires(0xFF, 1);

    displayModeValue().set(2, 1);
    screen->toggleDetect(rowOf(1, 2));
    savePng("seq_audio_after_pass.png");
    screen->toggleDetect(rowOf(4, 5));
    guitest::pumpFor(20);
    EXPECT_EQ(screen->cellText(rowOf(4, 5), SeqAudioList::kDetect), "");
}

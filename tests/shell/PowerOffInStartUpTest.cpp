// Power Off while the start-up is still under way, in the whole application against the simulator in
// this process: the question shows over the splash from the moment the SMC's line is open. The stored
// balanced pairs and test types survive a Yes at any moment of the start-up, byte for byte; and the
// question takes the front panel's keys there as it does anywhere (Enter Yes, Escape No, Tab keeping
// the keyboard with it).

#include "tests/shell/AppOnSimulator.h"

#include "resources/dialogs/system/SystemTemplates.h"
#include "shell/CMainFrame.h"
#include "shell/MainScreen.h"
#include "ui/DlgPopup.h"

#include "core/boards/smc/PowerOffCommand.h"
#include "core/model/BoardScheduler.h"
#include "core/wires/BalancedPairs.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/ModalRunner.h"
#include "sim/FaultSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kEnter = 19, kEscape = 17, kTab = 30, kPower = 50;

// Every modal dialog on the operator's screen, as the program runs it, each one's template and result
// told once it ended. Each power question, once it is up with the keyboard, gets the next answer of
// the test's (a tap, or keys pressed on the simulated front panel); with none left it stays up.
struct AnsweringRunner : plat::EventLoopModalRunner {
    using Answer = std::function<void(plat::Dialog&)>;
    static constexpr int kNotTaken = -7;
    static constexpr qint64 kAnswerWaitMs = 20000;
    int run(plat::Dialog& dialog) override {
        QTimer look;
        if (dialog.templateId() == SystemTemplates::kPowerOff && !answers.empty()) {
            Answer answer = std::move(answers.front());
            answers.pop_front();
            QObject::connect(&look, &QTimer::timeout,
                             [&dialog, answer, given = false, since = QElapsedTimer()]() mutable {
                                 if (given) {
                                     // An answer the question did not take: it ends, so that the test says
                                     // so.
                                     if (since.elapsed() > kAnswerWaitMs && !dialog.ended())
                                         dialog.endDialog(kNotTaken);
                                     return;
                                 }
                                 const QWidget* focus = QApplication::focusWidget();
                                 const QWidget* own = dialog.widget();
                                 if (!own || !focus || (focus != own && !own->isAncestorOf(focus))) return;
                                 given = true;
                                 since.start();
                                 answer(dialog);
                             });
            look.start(10);
        }
        const int result = EventLoopModalRunner::run(dialog);
        ended.emplace_back(dialog.templateId(), result);
        return result;
    }
    std::deque<Answer> answers;
    std::vector<std::pair<int, int>> ended;
};

// The analog board at start-up: silent (its identification is tried until the tries run out, and so
// is the PBX board's behind it), slow (each reply 300 ms late, inside a try's wait), or answering.
enum class Analog { Silent, Slow, Answering };

class PowerOffInStartUp : public AppOnSimulator {
protected:
    void SetUp() override {
        AppOnSimulator::SetUp();
        if (HasFatalFailure()) return;
        plat::ModalRunner::setCurrent(&runner);
        plat::DebugOutput::setSink([this](std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        });
        seedFiles();
    }
    void TearDown() override {
        AppOnSimulator::TearDown();
        plat::DebugOutput::resetSink();
        plat::ModalRunner::setCurrent(nullptr);
    }

    // Two balanced pairs and test types other than the defaults, as an operator's set-up leaves them.
    void seedFiles() {
        BalancedPairs setUp;
        ASSERT_EQ(setUp.add(1, 2, 0, 0), 1);
        ASSERT_EQ(setUp.add(4, 5, 0x13, 0), 1);
        ASSERT_EQ(setUp.setTestType(BalancedPairs::Block, BalancedPairs::Cap, 2), 1);
        ASSERT_EQ(setUp.setTestType(BalancedPairs::Phone, BalancedPairs::Idc, 0), 1);
        const auto pairs = setUp.pairsImage();
        const auto types = setUp.typesImage();
        seededPairs.assign(pairs.begin(), pairs.end());
        seededTypes.assign(types.begin(), types.end());
        auto fs = plat::DeviceFileSystem::current();
        ASSERT_TRUE(fs);
        ASSERT_TRUE(fs->writeFile(BalancedPairs::kPairsFile, pairs.data(), pairs.size()).ok());
        ASSERT_TRUE(fs->writeFile(BalancedPairs::kTypesFile, types.data(), types.size()).ok());
    }
    static std::vector<std::uint8_t> stored(const char* path) {
        std::vector<std::uint8_t> bytes;
        plat::DeviceFileSystem::current()->readFile(path, bytes);
        return bytes;
    }

    void analogBoard(Analog analog) {
        if (analog == Analog::Silent) {
            simulator.analog().setSilent(true);
            simulator.pbx().setSilent(true);
        } else if (analog == Analog::Slow) {
            sim::FaultSettings slow;
            slow.delayMs = 300;
            simulator.setFaults(sim::Port::Com7, slow);
        }
    }
    // The program started; true once its start-up log holds the text.
    bool startUntilLogged(const std::string& text) {
        if (!app.initInstance("", startup)) return false;
        return guitest::pumpUntil([&] { return startup.getLog().find(text) != std::string::npos; }, 60000);
    }
    bool inStartUp() { return !app.frame()->mainScreen().startupCompleted(); }

    // Power pressed on the front panel, the question answered as given: true once it ended.
    bool askPower(AnsweringRunner::Answer answer) {
        const std::size_t before = answered().size();
        runner.answers.push_back(std::move(answer));
        if (!simulator.pressKey(kPower)) return false;
        return guitest::pumpUntil([&] { return answered().size() > before; }, 30000);
    }
    AnsweringRunner::Answer keys(std::vector<int> codes) {
        return [this, codes](plat::Dialog&) {
            for (int code : codes)
                simulator.pressKey(static_cast<std::uint8_t>(code));
        };
    }
    // The results the question ended with so far.
    std::vector<int> answered() const {
        std::vector<int> out;
        for (const auto& [id, result] : runner.ended)
            if (id == SystemTemplates::kPowerOff) out.push_back(result);
        return out;
    }
    std::size_t switchOffs() {
        std::size_t n = 0;
        for (const sim::FrameLogEntry& e : simulator.frameLog().entries())
            n += e.board == "SMC" && e.direction == sim::FrameLogEntry::Direction::ToBoard &&
                 e.code == PowerOffCommand::kPowerOffCommand;
        return n;
    }
    bool logged(const std::string& text) const {
        std::lock_guard lock(logMutex_);
        for (const std::string& line : log_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // After a Yes: the program's steps over the device done (the files' step among the board work).
    bool powerOffDone() {
        return guitest::pumpUntil([&] { return switchOffs() > 0; }, 30000) &&
               BoardScheduler::instance().waitIdle(60000);
    }

    AnsweringRunner runner;
    std::vector<std::uint8_t> seededPairs, seededTypes;

private:
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
};

struct Moment {
    const char* name;
    Analog analog;
    // The start-up log's text the question waits for; empty: the start-up's end.
    const char* after;
};

class PowerOffAtAMomentOfTheStartUp : public PowerOffInStartUp,
                                      public ::testing::WithParamInterface<Moment> {};

} // namespace

// Yes, tapped, at a moment of the start-up; the start-up may read the files before or after it. Both
// files stay as they were, byte for byte: written from what the start-up read, or left as they are.
TEST_P(PowerOffAtAMomentOfTheStartUp, TheStoredPairsAndTestTypesAreKeptByteForByte) {
    const Moment& m = GetParam();
    analogBoard(m.analog);
    if (*m.after) {
        ASSERT_TRUE(startUntilLogged(m.after)) << startup.getLog();
        ASSERT_TRUE(inStartUp()) << "the start-up ended before the moment";
    } else {
        ASSERT_TRUE(startToMainScreen()) << startup.getLog();
    }
    ASSERT_TRUE(askPower([](plat::Dialog& question) { question.onOK(); })) << "the question did not end";
    EXPECT_EQ(answered(), std::vector<int>{plat::IDOK});
    ASSERT_TRUE(powerOffDone()) << "the power-off did not reach the SMC";
    EXPECT_EQ(stored(BalancedPairs::kPairsFile), seededPairs) << m.name;
    EXPECT_EQ(stored(BalancedPairs::kTypesFile), seededTypes) << m.name;
    if (!*m.after) {
        EXPECT_TRUE(logged("BPAIRS.DAT written")) << "read before the Yes, so written";
        EXPECT_TRUE(logged("TTYPES.DAT written"));
    } else if (m.analog == Analog::Silent) {
        // The analog and PBX boards' identification is tried for seconds before the start-up reads.
        EXPECT_TRUE(logged("BPAIRS.DAT left as it is")) << "the Yes came before the read";
        EXPECT_TRUE(logged("TTYPES.DAT left as it is"));
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, PowerOffAtAMomentOfTheStartUp,
                         ::testing::Values(Moment{"analog board silent, its firmware checked", Analog::Silent,
                                                  "Checking AUC firmware version ... "},
                                           Moment{"analog board slow, its set-up under way", Analog::Slow,
                                                  "Opening input matrix ..."},
                                           Moment{"start-up done", Analog::Answering, ""}),
                         [](const ::testing::TestParamInfo<Moment>& info) {
                             switch (info.param.analog) {
                             case Analog::Silent:
                                 return std::string("AnalogSilent");
                             case Analog::Slow:
                                 return std::string("AnalogSlow");
                             default:
                                 return std::string("StartUpDone");
                             }
                         });

// The question over the splash, the analog board silent so the start-up goes on for seconds: Escape
// answers No, Tab leaves the keyboard with the question (its buttons take no focus, as in every
// question) so the Escape after it answers No too, and Enter answers Yes.
TEST_F(PowerOffInStartUp, TheQuestionOverTheSplashIsAnsweredByTheKeys) {
    analogBoard(Analog::Silent);
    ASSERT_TRUE(startUntilLogged("Checking AUC firmware version ... ")) << startup.getLog();

    struct Case {
        const char* what;
        std::vector<int> keys;
        int answer;
    } cases[] = {
        {"Escape", {kEscape}, plat::IDCANCEL},
        {"Tab, then Escape", {kTab, kEscape}, plat::IDCANCEL},
        {"Enter", {kEnter}, plat::IDOK},
    };
    std::vector<int> wanted;
    for (const Case& c : cases) {
        ASSERT_TRUE(inStartUp()) << c.what;
        wanted.push_back(c.answer);
        ASSERT_TRUE(askPower(keys(c.keys))) << c.what << " did not answer the question";
        ASSERT_EQ(answered(), wanted) << c.what;
    }
    ASSERT_TRUE(powerOffDone()) << "Yes did not reach the SMC";
    EXPECT_EQ(stored(BalancedPairs::kPairsFile), seededPairs);
    EXPECT_EQ(stored(BalancedPairs::kTypesFile), seededTypes);
}

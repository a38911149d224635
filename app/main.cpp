// vorne: the analyzer. With --com6/--com7 it talks to the boards on those ports; without them it starts
// the board simulator in-process and uses its pseudo-terminals.
//
//   vorne [OPTION...] [LAUNCH-NUMBER]   (vorne --help says what each option does)
//
// --audio takes the line audio from a simulator's socket (the one vorne-boardsim prints) instead of the
// sound card. --screenshots and --select-pair are test hooks: pictures of the splash, the first screen,
// the side panels built on it (system scan, display options, status) and the grab of every screen
// capture (capture_grab.ppm); and the pair the Connections panel would select once the application
// screen is up. --trace-ui (a test hook) tells on stderr when dialogs and menus open and close
// (UiTrace), pictures of the dialogs with --screenshots. --pcap-choice (a test hook) is a capture file
// chosen as the "Open PCAP File" chooser chooses it (a device path), ready for the analyzer's Run File.

#include "RuntimeDir.h"
#include "UiTrace.h"

#include "shell/App.h"
#include "shell/LaunchSignal.h"
#include "shell/MainScreen.h"
#include "shell/MainScreenInput.h"
#include "shell/StartupThreadControl.h"
#include "ui/TestRunScreen.h"

#include "core/comm/SerialPortMap.h"
#include "core/model/BoardScheduler.h"
#include "core/startup/Device.h"
#include "sim/Simulator.h"
#include "voip/PcapFileChoice.h"

#include "platform/base/AudioSourceFactory.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceBringUp.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Event.h"
#include "platform/base/HeapSetup.h"
#include "platform/base/Messages.h"
#include "platform/base/ProgramEnd.h"
#include "platform/base/QuitRequest.h"
#include "platform/base/Registry.h"
#include "platform/base/RootLock.h"
#include "platform/base/UiBridge.h"
#include "platform/base/WriteLog.h"
#include "platform/gui/GuiBridge.h"
#include "platform/gui/Surface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <sys/resource.h>

#include <atomic>
#include <cctype>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct Options {
    std::string root;
    std::string scenario;
    std::string screenshots;                 // test hook: pictures of the splash and the first screen
    std::string commandLine;                 // the launch number
    std::string audio;                       // the simulator's line-audio socket
    std::uint8_t primary = 0, secondary = 0; // test hook: the pair selected after start-up
    bool portsGiven = false;
    bool traceUi = false;   // test hook: dialogs and menus told on stderr
    std::string pcapChoice; // test hook: the chosen capture file
};

constexpr const char* kUsageLine = "usage: vorne [OPTION...] [LAUNCH-NUMBER]\n";

// The form, then what each option does, a line each.
void help() {
    std::fputs(kUsageLine, stdout);
    std::fputs("The analyzer. Without --com6 and --com7 it runs on its own board simulator.\n"
               "  -h, --help           print this help and end\n"
               "  -platform NAME       Qt platform to draw on: xcb, wayland, vnc, offscreen, ...\n"
               "  --root DIR           device root; else $VORNE_ROOT, else $XDG_DATA_HOME/vorne,\n"
               "                       else ~/.local/share/vorne\n"
               "  --com6 PATH          serial port of the SMC board (COM6:)\n"
               "  --com7 PATH          serial port of the analog and PBX boards (COM7:)\n"
               "  --audio SOCKET       line audio from a simulator's socket instead of the sound card\n"
               "  --sim-scenario FILE  the simulated line and boards from FILE\n"
               "  --screenshots DIR    (test) pictures of the splash, first screen and side panels in DIR\n"
               "  --select-pair A-B    (test) select wires A-B (1-12) once the application is up\n"
               "  --trace-ui           (test) tell on stderr when dialogs and menus open and close\n"
               "  --pcap-choice PATH   (test) the capture file \"Open PCAP File\" chooses (a device path)\n"
               "  LAUNCH-NUMBER        handed back to the program's launcher when it ends\n",
               stdout);
}

// Asked for before Qt starts, so the usage prints without a display.
bool helpAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

// Qt's own options, which QApplication takes from the command line: those followed by a value, and the
// flags. Qt reads each with one dash or two.
constexpr const char* kQtValueOptions[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "display",
                                           "geometry",
                                           "qwindowgeometry",
                                           "qwindowicon",
                                           "qwindowtitle",
                                           "title",
                                           "name",
                                           "style",
                                           "stylesheet",
                                           "session"};
constexpr const char* kQtFlags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount", "testability"};

// The option's name without its dashes when it is one of Qt's, else empty.
std::string qtOptionName(const std::string& arg, bool& takesValue) {
    const std::size_t dashes = arg.rfind("--", 0) == 0 ? 2 : arg.rfind('-', 0) == 0 ? 1 : 0;
    if (dashes == 0) return {};
    const std::string name = arg.substr(dashes);
    for (const char* option : kQtValueOptions)
        if (name == option) {
            takesValue = true;
            return name;
        }
    for (const char* flag : kQtFlags)
        if (name == flag) {
            takesValue = false;
            return name;
        }
    if (name.rfind("qmljsdebugger=", 0) == 0) {
        takesValue = false;
        return name;
    }
    return {};
}

// The launch number as a launcher gives it: decimal digits alone, within an unsigned number.
bool isLaunchNumber(const std::string& word) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return !word.empty() && error == std::errc() && end == word.data() + word.size();
}

// The options, or nothing with the reason in `error` (naming the option at fault). Read from the
// command line as given, before Qt starts, so that a wrong option is named even where Qt could not
// start; Qt's own options are left to it.
std::optional<Options> parse(int argc, char** argv, std::string& error) {
    Options o;
    bool launchGiven = false;
    const std::vector<std::string> args(argv, argv + argc);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        const std::string value = hasValue ? args[i + 1] : std::string();
        bool qtValue = false;
        if (!qtOptionName(a, qtValue).empty()) {
            // Qt itself ends the program on a missing value, without a word of which.
            if (qtValue && !hasValue) {
                error = "option " + a + " needs a value";
                return std::nullopt;
            }
            i += qtValue ? 1 : 0;
            continue;
        }
        if (a == "--root" || a == "--sim-scenario" || a == "--screenshots" || a == "--com6" ||
            a == "--com7" || a == "--audio" || a == "--select-pair" || a == "--pcap-choice") {
            if (!hasValue) {
                error = "option " + a + " needs a value";
                return std::nullopt;
            }
            ++i;
            if (a == "--root")
                o.root = value;
            else if (a == "--sim-scenario")
                o.scenario = value;
            else if (a == "--screenshots")
                o.screenshots = value;
            else if (a == "--audio")
                o.audio = value;
            else if (a == "--pcap-choice")
                o.pcapChoice = value;
            else if (a == "--select-pair") {
                unsigned p = 0, q = 0;
                char end = 0;
                if (std::sscanf(value.c_str(), "%u-%u%c", &p, &q, &end) != 2 || p < 1 || p > 12 || q < 1 ||
                    q > 12) {
                    error = "option --select-pair takes two wires 1-12 as A-B, not \"" + value + "\"";
                    return std::nullopt;
                }
                o.primary = static_cast<std::uint8_t>(p);
                o.secondary = static_cast<std::uint8_t>(q);
            } else if (SerialPortMap::takeOption(a, value))
                o.portsGiven = true;
        } else if (a == "--trace-ui") {
            o.traceUi = true;
        } else if (a.rfind("--", 0) == 0 ||
                   (a.size() > 1 && a[0] == '-' && !std::isdigit(static_cast<unsigned char>(a[1])))) {
            error = "unknown option " + a;
            return std::nullopt;
        } else if (!isLaunchNumber(a)) {
            error = "the launch number \"" + a + "\" is not a whole number from 0 to " +
                    std::to_string(std::numeric_limits<unsigned>::max());
            return std::nullopt;
        } else if (launchGiven) {
            error = "\"" + a + "\" after the launch number " + o.commandLine + ": one launch number only";
            return std::nullopt;
        } else {
            o.commandLine = a;
            launchGiven = true;
        }
    }
    return o;
}

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The launch number, for the end's cut (read on the end's watch thread).
std::atomic<unsigned> gLaunchNumber{0};

// The end's bound ran out, or the host asked again: what the end still waits for is left (each write
// still under way is logged with what the card keeps of it) and the process goes, without the orderly
// end's teardown, which waits for exactly that. The launcher still gets its number back.
[[noreturn]] void endAtTheBound(const char* why, long long sinceStartMs) {
    std::fprintf(stderr, "vorne: %s after %lld ms: the process goes now\n", why, sinceStartMs);
    const int left = plat::WriteLog::tellUnfinished();
    LaunchSignal::signalStarted(gLaunchNumber.load());
    std::fprintf(stderr,
                 "vorne: ended (0) at the end's bound, %d write%s still under way, peak RSS %ld KiB\n", left,
                 left == 1 ? "" : "s", peakRssKiB());
    std::fflush(stderr);
    std::_Exit(0);
}

int termPipe[2] = {-1, -1};

// Remembered at once (a walk or a start-up step that runs before any message loop reads it), told to the
// end's watch, which starts the end's bound with it (or, once the end was asked for, ends the process),
// and told to the message loop through the pipe.
void onTerm(int) {
    plat::QuitRequest::ask();
    plat::ProgramEnd::signalled();
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(termPipe[1], &c, 1);
}

// What Qt said while its platform came up; on its fatal error the program ends with a message that says
// what to do instead of Qt's abort.
std::string gToolkitSaid;
std::optional<std::string> gPlatformGiven; // -platform's value, when given
QtMessageHandler gToolkitHandler = nullptr;

// Why the platform did not come up, in a line: Qt's own first word on it where it gave one (the display
// it could not reach, the plugin it could not find); its fatal text speaks of reinstalling, which is
// not the remedy.
std::string toolkitFailure() {
    if (gPlatformGiven && gPlatformGiven->empty()) return "-platform was given an empty name";
    std::string said = gToolkitSaid.substr(0, gToolkitSaid.find('\n'));
    while (!said.empty() && std::isspace(static_cast<unsigned char>(said.back())))
        said.pop_back();
    const char* display = std::getenv("DISPLAY");
    if (said == "could not connect to display" && (!display || !*display))
        return "DISPLAY is not set, and the X11 platform needs one";
    if (!said.empty()) return said;
    return "the platform \"" + gPlatformGiven.value_or("xcb") + "\" did not start";
}

void onToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        gToolkitSaid += text.toStdString() + "\n";
        return;
    }
    std::fprintf(stderr,
                 "vorne: no display to draw on: %s.\n"
                 "  Start it with scripts/run, which finds a display or serves the screen over VNC,\n"
                 "  or give -platform offscreen (no window), or -platform vnc:size=800x600 (watch it with\n"
                 "  a VNC viewer on port 5900), or set DISPLAY to a running X server.\n",
                 toolkitFailure().c_str());
    std::fflush(stderr);
    std::_Exit(2);
}

// The value of Qt's -platform option as Qt reads it (one dash or two; the last one given), else
// QT_QPA_PLATFORM's.
std::optional<std::string> platformGiven(int argc, char** argv) {
    std::optional<std::string> given;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            given = argv[++i];
    if (!given)
        if (const char* env = std::getenv("QT_QPA_PLATFORM"); env && *env) given = env;
    return given;
}

} // namespace

int main(int argc, char** argv) {
    if (helpAsked(argc, argv)) {
        help();
        return 0;
    }
    QElapsedTimer sinceStart;
    sinceStart.start();
    // From the first ask to end (a signal, the exit, Power Off's Yes) the process has one bound.
    plat::ProgramEnd end([&sinceStart](const char* why) { endAtTheBound(why, sinceStart.elapsed()); });
    if (::pipe2(termPipe, O_CLOEXEC) == 0) {
        std::signal(SIGTERM, onTerm);
        std::signal(SIGINT, onTerm);
    }
    plat::setUpHeap();
    std::string optionError;
    const std::optional<Options> options = parse(argc, argv, optionError);
    if (!options) {
        std::fprintf(stderr, "vorne: %s\n%svorne --help says what each option does\n", optionError.c_str(),
                     kUsageLine);
        return 2;
    }
    gLaunchNumber.store(LaunchSignal::parse(options->commandLine));
    // The root is held before anything below it is touched: a second start on it ends here.
    const std::filesystem::path root = plat::DeviceFileSystem::chooseRoot(options->root);
    plat::RootLock rootLock;
    if (std::string error; !rootLock.take(root, error)) {
        std::fprintf(stderr, "vorne: %s\n", error.c_str());
        return 1;
    }
    RuntimeDir::ensure();
    gPlatformGiven = platformGiven(argc, argv);
    gToolkitHandler = qInstallMessageHandler(onToolkitMessage);
    QApplication qapp(argc, argv); // takes Qt's own options (-platform)
    qInstallMessageHandler(gToolkitHandler);
    if (!gToolkitSaid.empty()) std::fputs(gToolkitSaid.c_str(), stderr);

    if (const plat::FsStatus st = plat::DeviceBringUp::start(root); !st.ok()) {
        std::fprintf(stderr, "vorne: device root %s: %s\n", root.c_str(), st.message().c_str());
        return 1;
    }

    std::unique_ptr<sim::Simulator> simulator;
    if (!options->portsGiven) {
        sim::SimulatorOptions so;
        so.scenarioFile = options->scenario;
        simulator = std::make_unique<sim::Simulator>(so);
        if (!simulator->start()) {
            std::fprintf(stderr, "vorne: simulator: %s\n", simulator->error().c_str());
            plat::DeviceBringUp::stop();
            return 1;
        }
        SerialPortMap::set("COM6:", simulator->com6Path());
        SerialPortMap::set("COM7:", simulator->com7Path());
        plat::AudioSourceFactory::setSimulatorPath(simulator->audioPath());
        std::fprintf(stderr, "vorne: simulated boards on %s (COM6:) and %s (COM7:)\n",
                     simulator->com6Path().c_str(), simulator->com7Path().c_str());
    }

    if (!options->audio.empty()) plat::AudioSourceFactory::setSimulatorPath(options->audio);
    if (!options->pcapChoice.empty()) voip::PcapFileChoice::instance().choose(options->pcapChoice);

    plat::GuiBridge bridge;
    QWidget* screen = plat::Surface::widget();
    const QScreen* host = QGuiApplication::primaryScreen();
    if (host && host->size().width() <= plat::Surface::kWidth &&
        host->size().height() <= plat::Surface::kHeight)
        screen->showFullScreen();
    else
        screen->show();

    std::unique_ptr<UiTrace> trace;
    if (options->traceUi) trace = std::make_unique<UiTrace>(options->screenshots);
    StartupThreadControl startup(Device::instance());
    App app;
    QSocketNotifier termNotifier(termPipe[0], QSocketNotifier::Read);
    QObject::connect(&termNotifier, &QSocketNotifier::activated, &qapp, [&app, &sinceStart] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(termPipe[0], &c, 1);
        std::fprintf(stderr, "vorne: asked to quit after %lld ms\n",
                     static_cast<long long>(sinceStart.elapsed()));
        CMainFrame* frame = app.frame();
        if (!frame || !frame->mainScreen().requestExit()) {
            // The host's own request: a refused exit still ends the program.
            std::fprintf(stderr, "vorne: exit refused by the screen; quitting anyway\n");
            app.quit();
        }
    });

    const std::string shots = options->screenshots;
    // The grab of every screen capture as the program took it, beside the capture's own file.
    if (!shots.empty())
        MainScreenInput::setGrabObserver([shots](const QImage& image) {
            image.save(QString::fromStdString(shots + "/capture_grab.ppm"), "PPM");
        });
    const plat::LParam pairRequest = options->primary << 8 | options->secondary;
    if (!app.initInstance(options->commandLine, startup, [&](MainScreen& main) {
            main.hooks().beforeApplication = [&sinceStart, shots] {
                std::fprintf(stderr, "vorne: \"Starting application ...\" after %lld ms\n",
                             static_cast<long long>(sinceStart.elapsed()));
                if (!shots.empty()) plat::Surface::savePng(shots + "/splash.png");
            };
            main.hooks().applicationShown = [&sinceStart, shots, pairRequest] {
                // Paint the whole screen once: the first application screen as the operator sees it.
                const QImage painted = plat::Surface::grab();
                std::fprintf(stderr, "vorne: application screen painted after %lld ms, peak RSS %ld KiB\n",
                             static_cast<long long>(sinceStart.elapsed()), peakRssKiB());
                if (!shots.empty()) {
                    painted.save(QString::fromStdString(shots + "/application.png"));
                    // The side panels of the page selector's list, each shown once, then the default again.
                    for (const auto& [page, name] :
                         {std::pair{208, "system_scan"}, std::pair{210, "display_options"},
                          std::pair{209, "status_buttons"}}) {
                        plat::sendMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, page);
                        plat::Surface::savePng(shots + "/" + name + ".png");
                    }
                }
                if (pairRequest) plat::postMessage(plat::mainWindow(), plat::WM_APP_PAIR, 0, pairRequest);
            };
        })) {
        std::fprintf(stderr, "vorne: the main window could not be made\n");
        return 1;
    }

    if (trace)
        trace->followStatus(TestRunScreen::kStatusId, [&app]() -> std::string {
            CMainFrame* frame = app.frame();
            const auto* test =
                frame ? dynamic_cast<TestRunScreen*>(frame->mainScreen().currentScreen()) : nullptr;
            return test ? test->getName() + ": " + test->statusText() : std::string();
        });
    // A quit asked during the start-up, before this loop ran (its own loop ended, or the signal came
    // between loops), ends the program here.
    const bool quitBeforeLoop = app.quitting() || plat::QuitRequest::asked();
    if (plat::QuitRequest::asked() && !app.quitting())
        std::fprintf(stderr, "vorne: asked to quit after %lld ms\n",
                     static_cast<long long>(sinceStart.elapsed()));
    const int rc = quitBeforeLoop ? 0 : qapp.exec();
    if (trace) trace->followStatus(0, {}); // the screens go from here on
    std::fprintf(stderr, "vorne: message loop ended after %lld ms\n",
                 static_cast<long long>(sinceStart.elapsed()));
    // The end's bound runs at the latest from here (a loop ended by the framework was asked by nobody).
    plat::ProgramEnd::ask();
    // What the registry holds was written as the operator changed it; from here on the program only
    // ends. The close writes the registry's log back into its file and waits for the disk, which on a
    // busy device takes a good part of a second: it goes beside the program's end, which meanwhile waits
    // for the board work under way, rather than after it.
    std::thread registryClosing([registry = plat::Registry::current()] {
        if (registry) registry->close();
    });
    app.exitInstance();
    // The board work cut at the closing deadline and the work beside it (Power Off's files and its
    // switch-off) have ended before anything they use goes: the simulator's boards, the device file
    // system, and the static Device, which would otherwise go before the scheduler that joins them.
    // A write the card holds past the end's bound is not waited for: the bound ends the process.
    BoardScheduler::instance().waitIdle(plat::kInfinite);
    bridge.shutdown();
    plat::Surface::release();
    if (simulator) simulator->stop();
    registryClosing.join();
    plat::DeviceBringUp::stop();
    end.finish();
    std::fprintf(stderr, "vorne: ended (%d), peak RSS %ld KiB\n", rc, peakRssKiB());
    return rc;
}

#pragma once
// The one big window inside the frame. It owns every test screen and side panel, shows one screen and
// one panel at a time, runs dialogs modally for any thread, and is the target of every application
// message (WM_APP+n) that workers, boards, panels and screens send to the main window.

#include "screens/panels/TitleBar.h"
#include "shell/DlgInitialSetup.h"
#include "shell/JobCommands.h"
#include "shell/ScreenCatalogue.h"
#include "shell/SequenceCommands.h"
#include "shell/commands/CommandRouter.h"
#include "ui/Panel.h"
#include "ui/TabBar.h"
#include "ui/TestScreenBase.h"

#include "core/model/BoardScheduler.h"

#include "platform/gui/Window.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DlgInstallDecoder;
class StartupControl;

class MainScreen : public plat::Window {
public:
    static constexpr int kTitleBoxId = TitleBar::kControlId;
    // Pending action: kind in the low 16 bits, argument in the high 16 bits.
    static constexpr std::uint32_t kPowerOffAction = 1;          // kind 1, argument 0
    static constexpr std::uint32_t kExitAction = 1 | (1u << 16); // kind 1, argument 1
    static constexpr std::uint32_t kDebugAction = 4;             // kind 4

    // Hooks of the parts that land later (keys and knob, the sequence commands, the pending actions);
    // each is optional.
    struct Hooks {
        // Every key code first (the hidden service sequences); true: the key was used.
        std::function<bool(int code)> serviceKey;
        std::function<void(int code, int repeat)> key;
        std::function<void()> knob;
        std::function<void()> openSequence;
        std::function<void()> copySequence;
        std::function<void(std::uint32_t action)> pendingAction;
        std::function<void()> exit; // closes the frame
        // Around the start-up completion: the splash with its whole log, then the first application
        // screen (program start-up figures and pictures).
        std::function<void()> beforeApplication;
        std::function<void()> applicationShown;
    };

    explicit MainScreen(StartupControl& startup);
    ~MainScreen() override;

    // UI thread: creates the window as the frame's client, then runs the creation of the main screen.
    bool create(plat::Window* frame);
    // Stops the start-up worker and destroys every child, then this window.
    void destroy();

    virtual int switchScreen(TestScreenBase* screen);
    virtual int switchPanel(Panel* panel);
    virtual int runModal(plat::ModalRequest* dialog);
    // Stops a running test (or is refused), leaves the current screen, then closes the frame.
    bool requestExit();
    // After the power-off request went to the SMC the device would go dark: the running test stops and
    // the program ends, as with requestExit, and also when the screen will not go.
    void powerDown();
    void applyLayout();

    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    // Whether the active test screen shows the reference or the difference (its title is shaded).
    static bool comparingWithReference();
    // The gaps between the panes show the window colour.
    bool onEraseBackground(plat::DrawContext& dc, const plat::Rect& client) override;

    TestScreenBase* currentScreen() const { return current_; }
    Panel* currentPanel() const { return currentPanel_; }
    TestScreenBase& screen(ScreenCatalogue::Screen which) { return *screens_[which]; }
    Panel& panel(ScreenCatalogue::Panel which) { return *panels_[which]; }
    Panel* panelById(int dialogId) const;
    DlgInitialSetup& splash() { return splash_; }
    TabBar& tabBar() { return tabBar_; }
    TitleBar& titleBox() { return titleBox_; }
    Hooks& hooks() { return hooks_; }
    // WM_COMMAND ids to their handlers and enabling rules; the command groups bind into it.
    CommandRouter& commands() { return commands_; }
    std::uint32_t pendingAction() const { return pendingAction_; }
    void setPendingAction(std::uint32_t action) { pendingAction_ = action; }
    bool startupCompleted() const { return startupDone_; }
    // The whole start-up log so far.
    std::string startupLog() const;
    bool installingDecoder() const { return installingDecoder_; }
    // An operator's action the decoder install holds back: logged, and the installer says to wait.
    void refuseDuringInstall(const char* what);
    int jobStorageRoot() const { return storageRoots_[0]; }
    int updateStorageRoot() const { return storageRoots_[1]; }
    // The job and file commands (New, Open, Export, Close Job, notes, Save and Recall Data, Update...).
    JobCommands& jobCommands() { return jobCommands_; }
    // The sequence commands (New, Open, Save, Save as, Close, Notes, Clear, test types, reference).
    SequenceCommands& sequenceCommands() { return sequenceCommands_; }
    // The line the Clock's sets of the SMC's clock go along, of its own: their tries (seconds on a
    // silent SMC) hold no screen's set-up of the SMC. Closed with the rest of the board work at the exit.
    BoardScheduler& clockLine() { return clockLine_; }
    // The program's board work and the clock line closed by the deadline (the exit's, Power Off's):
    // what runs then is cut, what comes after starts cut.
    void closeBoardWork(BoardScheduler::Clock::time_point deadline);

private:
    bool onCreate();
    void setDefaults();
    void onStartupProgress();
    void onKey(int code, int repeat);
    void onPopupClosed(plat::WParam w);
    void runPendingAction();
    void installDecoder(plat::LParam decoder);
    static void cancelCapture(plat::Window& self);

    StartupControl& startup_;
    TabBar tabBar_;
    std::array<std::unique_ptr<TestScreenBase>, ScreenCatalogue::ScreenCount> screens_;
    DlgInitialSetup splash_;
    TitleBar titleBox_;
    std::array<std::unique_ptr<Panel>, ScreenCatalogue::PanelCount> panels_;

    TestScreenBase* current_ = nullptr;
    Panel* currentPanel_ = nullptr;
    std::uint32_t pendingAction_ = 0;
    std::array<int, 2> storageRoots_{1, 1};
    SequenceCommands sequenceCommands_;
    JobCommands jobCommands_;
    std::uint32_t volumeKeyTime_ = 0;
    int volumeDirection_ = 0;
    std::uint8_t volumeStep_ = 1;
    bool startupDone_ = false;
    bool installingDecoder_ = false;
    DlgInstallDecoder* installer_ = nullptr; // while the install runs
    Hooks hooks_;
    CommandRouter commands_;
    BoardScheduler clockLine_;
};

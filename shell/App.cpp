/*
 * Sets up and tears down the program's display and top-level objects around the Qt event loop.
 * initInstance applies registry colours over the defaults, fixes the input method, creates the
 * fonts and the progress-dialog maker, installs the pair model, and builds the frame and the input
 * handler. exitInstance undoes these steps in reverse and leaves the factory colours in place.
 * quit only marks the exit and stops the loop, leaving the frame's destruction to exitInstance.
 */
#include "shell/App.h"

#include "shell/LaunchSignal.h"
#include "shell/MainScreenInput.h"
#include "ui/AppFonts.h"
#include "ui/DlgProgressDatabase.h"
#include "ui/DlgProgressUpdateFile.h"

#include "core/startup/Device.h"
#include "core/util/RegistryHelpers.h"

#include "jobdb/ProgressDialogFactory.h"

#include "platform/base/InputPanel.h"
#include "platform/base/Tick.h"
#include "platform/gui/SystemColors.h"

#include <QCoreApplication>

#include <cstdlib>
#include <string>

namespace {

// The device's keyboard input method, {1DC18E0A-9C0C-4D04-93EE-8E9DE27C86C1} in memory order.
constexpr plat::InputPanel::Clsid kKeyboardMethod{0x0A, 0x8E, 0xC1, 0x1D, 0x0C, 0x9C, 0x04, 0x4D,
                                                  0x93, 0xEE, 0x8E, 0x9D, 0xE2, 0x7C, 0x86, 0xC1};

} // namespace

const std::array<std::uint32_t, App::kColorCount> App::kElements = [] {
    constexpr std::array<std::uint32_t, kColorCount> order{
        21, 15, 20, 22, 16, 10, 2, 12, 1, 18, 9, 17, 13, 14, 11, 3, 19, 24, 23, 4, 7, 0, 25, 26, 5, 6, 8};
    std::array<std::uint32_t, kColorCount> out{};
    // Each entry is the element index with kSysColorFlag set; for example, order value 21 gives
    // 0x40000015. setSysColors strips the flag again before use.
    for (int i = 0; i < kColorCount; ++i)
        out[static_cast<std::size_t>(i)] = order[static_cast<std::size_t>(i)] | kSysColorFlag;
    return out;
}();

const std::array<plat::ColorRef, App::kColorCount> App::kDefaultColors{
    0x000000, 0xC0C0C0, 0xFFFFFF, 0xDFDFDF, 0x808080, 0xC0C0C0, 0x808080, 0x808080, 0xA56E3A,
    0x000000, 0xFFFFFF, 0xA0A0A0, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0xC0C0C0, 0xFFFFFF,
    0x000000, 0x759698, 0x000000, 0x201000, 0xC0C0C0, 0x000000, 0xFFFFFF, 0x000000, 0x000000};

const std::array<plat::ColorRef, App::kColorCount> App::kFactoryColors{
    0x000000, 0xC0C0C0, 0xFFFFFF, 0xDFDFDF, 0x808080, 0xC0C0C0, 0x808080, 0x808080, 0xA56E3A,
    0x000000, 0xFFFFFF, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0xC0C0C0, 0xFFFFFF,
    0x000000, 0xC0C0C0, 0x000000, 0xE0E0E0, 0xC0C0C0, 0x000000, 0xFFFFFF, 0x000000, 0x000000};

// Registry values loaded later overwrite entries of this copy one by one.
App::App() : colors_(kDefaultColors) {}

App::~App() {
    // The frame goes before the pair model is uninstalled, since its screens still point at the
    // model while they are destroyed.
    frame_.reset();
    removePairModel();
}

void App::removePairModel() {
    // The global model is cleared only when it is this App's own, so a model installed by other
    // code is left in place.
    if (pairModel_ && PairSelectionModel::current() == pairModel_.get()) PairSelectionModel::install(nullptr);
}

void App::setSysColors(const std::array<plat::ColorRef, kColorCount>& colors) {
    for (int i = 0; i < kColorCount; ++i)
        plat::SystemColors::set(static_cast<int>(kElements[static_cast<std::size_t>(i)] & ~kSysColorFlag),
                                colors[static_cast<std::size_t>(i)]);
}

void App::loadColors() {
    for (int i = 0; i < kColorCount; ++i) {
        std::uint32_t value = 0;
        // The value names run from C0 to C26; a failed read leaves that entry as it was.
        if (core::regReadDword(plat::HKEY_LOCAL_MACHINE, kColorsKey, "C" + std::to_string(i), &value))
            colors_[static_cast<std::size_t>(i)] = value;
    }
}

bool App::initInstance(const std::string& commandLine, StartupControl& startup,
                       const std::function<void(MainScreen&)>& prepare) {
    launchNumber_ = LaunchSignal::parse(commandLine);
    // Seeds the C random generator from the tick count, so each start gives a different sequence.
    std::srand(plat::tickCount());
    plat::InputPanel& sip = plat::InputPanel::instance();
    sip.hide();
    // The method is switched only when another one is active.
    if (sip.currentInputMethod() != kKeyboardMethod) sip.setCurrentInputMethod(kKeyboardMethod);
    loadColors();
    // The colours are read before they are applied, so registry values take effect from the first
    // paint.
    setSysColors(colors_);
    AppFonts::create();
    // Database operations and the update installer show the operator's own progress dialogs.
    jobdb::ProgressDialogFactory::setMaker(
        [](jobdb::ProgressKind kind) -> std::unique_ptr<ProgressDialogBase> {
            // Every kind other than AccessingDatabase gets the update-file dialog.
            if (kind == jobdb::ProgressKind::AccessingDatabase)
                return std::make_unique<DlgProgressDatabase>(nullptr, nullptr);
            return std::make_unique<DlgProgressUpdateFile>(nullptr, nullptr);
        });
    // The screens' strips and pair requests reach the device's pair selection from their first show.
    if (!pairModel_) pairModel_ = std::make_unique<DevicePairModel>();
    PairSelectionModel::install(pairModel_.get());
    frame_ = std::make_unique<CMainFrame>(startup);
    // The frame goes after the message loop has ended (exitInstance), never inside a handler.
    frame_->mainScreen().hooks().exit = [this] { quit(); };
    input_ = std::make_unique<MainScreenInput>(frame_->mainScreen(), &Device::instance());
    if (prepare) prepare(frame_->mainScreen());
    // The device hides its shell task bar here; this host has none.
    if (!frame_->create(launchNumber_)) return false;
    frame_->show(true);
    return true;
}

void App::quit() {
    quitting_ = true;
    QCoreApplication::exit(0);
}

int App::exitInstance() {
    if (frame_ && frame_->exists()) frame_->destroy();
    input_.reset();
    removePairModel();
    // An empty function clears the maker set in initInstance.
    jobdb::ProgressDialogFactory::setMaker({});
    setSysColors(kFactoryColors);
    LaunchSignal::signalStarted(launchNumber_);
    return 0;
}

/*
 * Wires the main screen's front panel, service keys, service actions and screen capture to the
 * device boards and to the main window. Most hooks go to the main window by message, so the
 * window's own handlers do the work: the screen title, modal dialogs and pending actions. When
 * there is no device, the wire pair reads as 0,0 and the SMC data request does nothing. No service
 * actions are made, so ServiceKeys gets a null actions pointer and the debug dialog does not open.
 * grabScreen takes every picture on the UI thread, whichever thread asks.
 */
#include "shell/MainScreenInput.h"

#include "shell/MainScreen.h"
#include "shell/commands/ShellCommands.h"
#include "shell/commands/SystemDialogCommands.h"
#include "screens/system/DlgDebug.h"
#include "ui/DlgMessageOK.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SmcComm.h"
#include "core/startup/Device.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/Surface.h"

#include <QApplication>
#include <QImage>

#include <condition_variable>
#include <mutex>

MainScreenInput::MainScreenInput(MainScreen& main, Device* device)
    : main_(main), frontPanel_(main, device ? &device->volume : nullptr, device ? &device->knob : nullptr) {
    frontPanel_.install();
    ShellCommands::bind(main);
    SystemDialogCommands::bind(main, frontPanel_);

    // The lambdas below capture this raw pointer; the main screen must outlive this object and
    // every hook it holds.
    MainScreen* m = &main;
    ScreenCapture::Hooks captureHooks;
    captureHooks.screenTitle = [m] {
        std::string title;
        // The main window writes the active screen's name into the string passed by pointer.
        m->sendMessage(plat::WM_APP_SCREEN_NAME, 0, reinterpret_cast<plat::LParam>(&title));
        return title;
    };
    captureHooks.selectedWires = [device] {
        std::uint8_t a = 0, b = 0;
        if (device) device->wirePairs.getPair(a, b);
        return std::pair<int, int>{a, b};
    };
    captureHooks.startupFinished = [m] { return m->startupCompleted(); };
    captureHooks.grab = &MainScreenInput::grabScreen;
    // The beep is queued to the application object, so it sounds on the UI thread whichever thread
    // asks.
    captureHooks.beep = [] { QMetaObject::invokeMethod(qApp, [] { QApplication::beep(); }, Qt::QueuedConnection); };
    capture_.setHooks(std::move(captureHooks));

    auto box = [m](const std::string& text) {
        DlgMessageOK dialog(text, m);
        // The dialog lives on this lambda's stack, so it stays valid only while the main window
        // runs it modally.
        m->sendMessage(plat::WM_APP_RUN_MODAL, 0, reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&dialog)));
    };
    if (device)
        actions_ = std::make_unique<ServiceActions>(SmcComm::instance(), AnalogPbxComm::instance(),
                                                    &device->senseLines, box, &device->eeprom,
                                                    &device->wirePairs);
    ServiceKeys::Hooks keyHooks;
    keyHooks.startupFinished = [m] { return m->startupCompleted(); };
    keyHooks.requestSmcData = [device] {
        if (device) device->smcData.request(1, nullptr);
    };
    keyHooks.exitCommand = [m] {
        // The action is stored before the message is posted, so the window's pending handler finds
        // it set.
        m->setPendingAction(MainScreen::kExitAction);
        m->postMessage(plat::WM_APP_PENDING);
    };
    keyHooks.debugCommand = [m] {
        m->setPendingAction(MainScreen::kDebugAction);
        m->postMessage(plat::WM_APP_PENDING);
    };
    if (device) keyHooks.sweepKeys = &device->sweepConfig;
    serviceKeys_ = std::make_unique<ServiceKeys>(&capture_, actions_.get(), std::move(keyHooks));
    ServiceActions* actions = actions_.get();
    ServiceKeys* keys = serviceKeys_.get();
    frontPanel_.dialogs().debug = [m, device, actions, keys] {
        if (!device) return;
        DlgDebug dialog(
            device->sweepConfig, [actions](std::uint32_t code) { if (actions) actions->serviceCommand(code); },
            keys->keypad().lastCode(), m);
        m->runModal(&dialog);
    };
    // Every key code reaches the service sequences first; the returned bool tells the main screen
    // the key was used.
    main.hooks().serviceKey = [this](int code) { return serviceKeys_->feed(static_cast<std::uint32_t>(code)); };
}

MainScreenInput::~MainScreenInput() {
    MainScreen::Hooks& h = main_.hooks();
    // The main screen outlives this object, so its hooks are cleared here to stop it calling
    // lambdas that may point into a destroyed object.
    h.serviceKey = nullptr;
    h.key = nullptr;
    h.knob = nullptr;
    h.pendingAction = nullptr;
}

namespace {
std::function<void(const QImage&)> g_grabObserver;
} // namespace

void MainScreenInput::setGrabObserver(std::function<void(const QImage&)> observer) {
    g_grabObserver = std::move(observer);
}

std::optional<std::vector<std::uint8_t>> MainScreenInput::grabScreen(std::uint32_t timeoutMs) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
        std::vector<std::uint8_t> pixels;
    };
    // The state is shared with the lambda because, after a timeout, the queued grab may still run
    // and write to it.
    auto shared = std::make_shared<Shared>();
    auto take = [shared] {
        const QImage image = plat::Surface::grab().convertToFormat(QImage::Format_RGB888);
        // The observer sees every grab, even one whose size is wrong and so yields no pixels.
        if (g_grabObserver) g_grabObserver(image);
        std::vector<std::uint8_t> pixels;
        // Only an exact kWidth by kHeight image is copied. Any other size leaves pixels empty, and
        // the caller then gets nullopt.
        if (image.width() == ScreenCapture::kWidth && image.height() == ScreenCapture::kHeight) {
            pixels.resize(static_cast<std::size_t>(ScreenCapture::kWidth) * ScreenCapture::kHeight * 3);
            std::size_t at = 0;
            // Output byte 0 is pixel x=0 of the bottom row. Each pixel takes 3 bytes in blue,
            // green, red order, so the total is kWidth*kHeight*3.
            for (int y = ScreenCapture::kHeight - 1; y >= 0; --y) { // bottom row first
                const uchar* row = image.constScanLine(y);
                for (int x = 0; x < ScreenCapture::kWidth; ++x, at += 3) {
                    pixels[at] = row[x * 3 + 2]; // blue, green, red
                    pixels[at + 1] = row[x * 3 + 1];
                    pixels[at + 2] = row[x * 3];
                }
            }
        }
        std::lock_guard lock(shared->mutex);
        shared->pixels = std::move(pixels);
        shared->done = true;
        shared->cv.notify_all();
    };
    if (plat::isUiThread()) {
        // On the UI thread the grab runs at once, because a queued call could not run while this
        // thread waits below.
        take();
    } else {
        QMetaObject::invokeMethod(qApp, take, Qt::QueuedConnection);
    }
    std::unique_lock lock(shared->mutex);
    // The wait ends either when the grab sets done or when timeoutMs runs out, whichever comes
    // first.
    if (!shared->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return shared->done; }))
        return std::nullopt;
    if (shared->pixels.empty()) return std::nullopt;
    return std::move(shared->pixels);
}

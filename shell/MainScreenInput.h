#pragma once
// The front panel of the main screen put together: the key table and tab menus, the knob, the
// pending actions, the service key filter with the service keypad's actions, the screen capture and
// the main screen's own commands. The application makes one once the main screen exists.

#include "shell/FrontPanelInput.h"
#include "shell/service/ScreenCapture.h"
#include "shell/service/ServiceActions.h"
#include "shell/service/ServiceKeys.h"

class QImage;

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Device;
class MainScreen;

class MainScreenInput {
public:
    // Device may be null (tests without boards): volume, knob and board commands then do nothing.
    MainScreenInput(MainScreen& main, Device* device);
    ~MainScreenInput();

    FrontPanelInput& frontPanel() { return frontPanel_; }
    ScreenCapture& capture() { return capture_; }
    ServiceKeys& serviceKeys() { return *serviceKeys_; }

    // The operator's screen as bottom-up BGR rows, taken on the UI thread (any thread may ask).
    static std::optional<std::vector<std::uint8_t>> grabScreen(std::uint32_t timeoutMs);
    // Test hook: told every screen grab of a capture, as the program took it (UI thread).
    static void setGrabObserver(std::function<void(const QImage&)> observer);

private:
    MainScreen& main_;
    FrontPanelInput frontPanel_;
    ScreenCapture capture_;
    std::unique_ptr<ServiceActions> actions_;
    std::unique_ptr<ServiceKeys> serviceKeys_;
};

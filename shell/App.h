#pragma once
// The application: prepares the display when the program starts (system colours from the registry, the
// soft input panel, the fonts), makes the frame, and puts the colours back when it ends.

#include "shell/CMainFrame.h"
#include "ui/DevicePairModel.h"

#include "platform/gui/ColorRef.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MainScreenInput;

class App {
public:
    static constexpr int kColorCount = 27;
    static constexpr std::uint32_t kSysColorFlag = 0x40000000;
    static constexpr const char* kColorsKey = "Software\\KZO\\JVL\\COLORS";
    // The system colour index of each entry, with the platform's flag.
    static const std::array<std::uint32_t, kColorCount> kElements;
    static const std::array<plat::ColorRef, kColorCount> kDefaultColors;
    static const std::array<plat::ColorRef, kColorCount> kFactoryColors;

    App();
    virtual ~App();

    // UI thread. True when the frame and the main screen were made and shown.
    // `prepare` sees the main screen before its window exists (hooks).
    bool initInstance(const std::string& commandLine, StartupControl& startup,
                      const std::function<void(MainScreen&)>& prepare = {});
    // Destroys the frame when it still exists, removes the pair model, restores the factory colours,
    // signals the launch number.
    int exitInstance();
    // Entry i takes the DWORD "C<i>" of HKLM\Software\KZO\JVL\COLORS; a missing one keeps its default.
    virtual void loadColors();

    const std::array<plat::ColorRef, kColorCount>& colors() const { return colors_; }
    CMainFrame* frame() { return frame_.get(); }
    unsigned launchNumber() const { return launchNumber_; }
    // Ends the message loop running now, and any the program would start after it: an exit asked in a
    // loop of the start-up's own (a modal step before the main loop runs) is not lost.
    void quit();
    bool quitting() const { return quitting_; }

    // Applies a table to the system colours, entry i to element i.
    static void setSysColors(const std::array<plat::ColorRef, kColorCount>& colors);

private:
    void removePairModel();

    std::array<plat::ColorRef, kColorCount> colors_;
    // The device's pair model for the strips and screens; outlives the frame, whose screens detach from it.
    std::unique_ptr<DevicePairModel> pairModel_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<MainScreenInput> input_; // the main screen's keys, commands and service mode
    unsigned launchNumber_ = 0;
    bool quitting_ = false;
};

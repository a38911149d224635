#pragma once
// The manual VoIP launcher screen (dialog 254, "Manual_VoIP", test kind 10): Start parks the analog
// front end, runs the packet sniffer program "\windows\duDereriz.exe" of the device and waits on the UI
// thread until it has ended, then returns to Idle. On a host the program is whatever executable stands
// at that device path below the device root.

#include "resources/dialogs/manual/VoipTemplates.h"
#include "screens/manual/base/DlgManual.h"

#include <cstdint>
#include <string>

class DlgManualVoIP : public DlgManual, public ThreadProxy {
public:
    static constexpr int kDialogId = VoipTemplates::kManualVoip;
    static constexpr std::uint8_t kTestKind = 10;
    static constexpr const char* kProgram = "\\windows\\duDereriz.exe";
    static constexpr std::uint8_t kInputPath = 0x38;

    explicit DlgManualVoIP(plat::Window* parent);
    ~DlgManualVoIP() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Manual_VoIP"; }
    bool measuresOnAnalogBoard() const override { return false; }

    bool onInitDialog() override;
    void reset() override;
    void start() override;
    void stop() override;
    void proxyThreadProc(std::uintptr_t run) override;

    // Runs the program at the host path and waits for it; false when it could not be started.
    static bool runAndWait(const std::string& hostPath);
};

#pragma once
// The instrument's board features, one owning object built in catalogue order over the two links, so
// the reply dispatcher of each board has exactly one parser per reply code and the start-up steps one
// place to find every feature. Codes the boards send that no feature stores are accepted and ignored
// (analog 64/65, PBX 36/37); any other code without a feature is refused by the link.
//
//   Device& d = Device::instance();          // over SmcComm::instance() and AnalogPbxComm::instance()
//   Device d(smcLink, analogPbxLink);          // tests: over their own links

#include "core/boards/AudioInput.h"
#include "core/boards/BootControl.h"
#include "core/boards/FlashErase.h"
#include "core/boards/FlashWrite.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/BoardIdentity.h"
#include "core/comm/SmcComm.h"
#include "core/model/ObservableValues.h"
#include "core/startup/BoardUpdateTarget.h"
#include "core/wires/BalancedPairs.h"

class Device {
public:
    Device(SmcComm& smcLink, AnalogPbxComm& analogPbxLink);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    static Device& instance();

    SmcComm& smcLink() { return smcLink_; }
    AnalogPbxComm& analogPbxLink() { return analogPbxLink_; }

    // Analog board ("AUH", replies from "HCA"), in catalogue order.
    BoardIdentity analogIdentity;
    BootControl analogBoot;
    FlashErase analogErase;
    FlashWrite analogWrite;

    // PBX board ("PBH", replies from "HCP").
    BoardIdentity pbxIdentity;
    BootControl pbxBoot;
    FlashErase pbxErase;
    FlashWrite pbxWrite;

    // SMC board ("SM"): its power control takes the reset command, whose replies are the power status.
    BoardIdentity smcIdentity;
    BootControl smcBoot;
    FlashErase smcErase;
    FlashWrite smcWrite;

    // Further objects of the instrument core.
    AudioInput audioInput;
    BalancedPairs balancedPairs;
    ObservableInt firmwareUpdated{0};

    // The firmware updater's view of each board ("SMC.UPD.*", "AUC.UPD.*", "PBX.UPD.*").
    BoardUpdateTarget smcUpdate;
    BoardUpdateTarget analogUpdate;
    BoardUpdateTarget pbxUpdate;

private:
    SmcComm& smcLink_;
    AnalogPbxComm& analogPbxLink_;
};

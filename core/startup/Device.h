#pragma once
// The instrument's board features, one owning object built in catalogue order over the two links, so
// the reply dispatcher of each board has exactly one parser per reply code and the start-up steps one
// place to find every feature. Codes the boards send that no feature stores are accepted and ignored
// by the links themselves (analog 64/65, PBX 36/37, SMC 62/63); any other code without a feature is
// refused.
//
//   Device& d = Device::instance();          // over SmcComm::instance() and AnalogPbxComm::instance()
//   Device d(smcLink, analogPbxLink);          // tests: over their own links

#include "core/boards/AnalogByteBlock.h"
#include "core/boards/AnalogDMM.h"
#include "core/boards/AnalogDMMCalibration.h"
#include "core/boards/AnalogEEProm.h"
#include "core/boards/AnalogFDR.h"
#include "core/boards/AnalogFDRBlock.h"
#include "core/boards/AnalogFDRBlockRead.h"
#include "core/boards/AnalogFDRResult.h"
#include "core/boards/AnalogFDRSweep.h"
#include "core/boards/AnalogLineBias.h"
#include "core/boards/AnalogModeSelect.h"
#include "core/boards/AudioInput.h"
#include "core/boards/AudioSource.h"
#include "core/boards/Backlight.h"
#include "core/boards/BootControl.h"
#include "core/boards/FDRSweepConfig.h"
#include "core/boards/FdrCalibrationStore.h"
#include "core/boards/FlashErase.h"
#include "core/boards/FlashWrite.h"
#include "core/boards/FrontPanelKey.h"
#include "core/boards/LinkKeepAlive.h"
#include "core/boards/NljdConfig.h"
#include "core/boards/NljdResult.h"
#include "core/boards/PbxAudioMode.h"
#include "core/boards/PbxBoardInfo.h"
#include "core/boards/PbxChannelSelect.h"
#include "core/boards/PbxFileUpload.h"
#include "core/boards/PbxResetControl.h"
#include "core/boards/PhoneSystemTable.h"
#include "core/boards/PowerOffCommand.h"
#include "core/boards/PowerStatus.h"
#include "core/boards/RfLevelConfig.h"
#include "core/boards/RfLevelHistory.h"
#include "core/boards/RfSpectrumConfig.h"
#include "core/boards/RfSpectrumResult.h"
#include "core/boards/RotaryKnob.h"
#include "core/boards/SenseInputs.h"
#include "core/boards/SmcClock.h"
#include "core/boards/SmcDataBlock.h"
#include "core/boards/SmcKeepAlive.h"
#include "core/boards/SmcSerialNumbers.h"
#include "core/boards/SmcSetting.h"
#include "core/boards/Volume.h"
#include "core/boards/WirePairSelection.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/BoardIdentity.h"
#include "core/comm/SmcComm.h"
#include "core/model/ObservableValues.h"
#include "core/startup/BoardUpdateTarget.h"
#include "core/wires/BalancedPairs.h"
#include "core/wires/WireMap.h"

class Device {
public:
    Device(SmcComm& smcLink, AnalogPbxComm& analogPbxLink);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    static Device& instance();

    SmcComm& smcLink() { return smcLink_; }
    AnalogPbxComm& analogPbxLink() { return analogPbxLink_; }

private:
    SmcComm& smcLink_;
    AnalogPbxComm& analogPbxLink_;

public:
    // The FDR model first: the sweep, the results and the calibration store write into it.
    AnalogFDR fdr;

    // Analog board ("AUH", replies from "HCA"), in catalogue order; the FDR sweep comes before the DMM,
    // which drives it.
    AnalogModeSelect modeSelect;
    BoardIdentity analogIdentity;
    BootControl analogBoot;
    FlashErase analogErase;
    FlashWrite analogWrite;
    AnalogEEProm eeprom;
    WirePairSelection wirePairs;
    AnalogByteBlock senseLines;
    AnalogLineBias lineBias;
    AnalogFDRSweep fdrSweep;
    AnalogDMM dmm;
    NljdConfig nljdConfig;
    NljdResult nljdResult;
    AnalogByteBlock auxByteA;
    AnalogByteBlock auxByteB;
    RfSpectrumConfig rfSpectrumConfig;
    RfSpectrumResult rfSpectrumResult;
    AnalogFDRResult fdrResult;
    RfLevelConfig rfLevelConfig;
    RfLevelHistory rfLevelHistory;
    PbxResetControl pbxReset;
    AnalogByteBlock statusBlock5;
    AnalogFDRBlock fdrBlock;
    AnalogFDRBlockRead fdrBlockRead;
    AnalogDMMCalibration dmmCalibration;
    AnalogByteBlock statusBlock16;

    // PBX board ("PBH", replies from "HCP").
    BoardIdentity pbxIdentity;
    BootControl pbxBoot;
    FlashErase pbxErase;
    FlashWrite pbxWrite;
    PhoneSystemTable phoneSystems;
    PbxChannelSelect pbxChannels;
    PbxAudioMode pbxAudioMode;
    PbxFileUpload pbxFileUpload;
    PbxBoardInfo pbxInfo;

    // Further objects of the instrument core.
    FDRSweepConfig sweepConfig;
    FdrCalibrationStore fdrCalibration;
    AudioInput audioInput;
    LinkKeepAlive linkKeepAlive;
    BalancedPairs balancedPairs;
    // The operator's wire order and the available wires; its pair mode comes from the selection, its
    // available wires from the current target.
    WireMap wireMap;
    ObservableInt firmwareUpdated{0};

    // SMC board ("SM"); its power control also takes the firmware updater's reset.
    BoardIdentity smcIdentity;
    PowerStatus power;
    SmcClock clock;
    Backlight backlight;
    AudioSource audioSource;
    Volume volume;
    SenseInputs senseInputs;
    SmcSerialNumbers smcSerials;
    SmcDataBlock smcData;
    FrontPanelKey keys;
    RotaryKnob knob;
    PowerOffCommand powerOff;
    SmcSetting smcSetting;
    FlashErase smcErase;
    FlashWrite smcWrite;
    SmcKeepAlive smcKeepAlive;

    // The firmware updater's view of each board ("SMC.UPD.*", "AUC.UPD.*", "PBX.UPD.*").
    BoardUpdateTarget smcUpdate;
    BoardUpdateTarget analogUpdate;
    BoardUpdateTarget pbxUpdate;
};

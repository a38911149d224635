#pragma once
// The instrument's board features, one owning object built in catalogue order over the two links, so
// the reply dispatcher of each board has exactly one parser per reply code and the start-up steps one
// place to find every feature. Codes the boards send that no feature stores are accepted and ignored
// by the links themselves (analog 64/65, PBX 36/37, SMC 62/63); any other code without a feature is
// refused.
//
//   Device& d = Device::instance();          // over SmcComm::instance() and AnalogPbxComm::instance()
//   Device d(smcLink, analogPbxLink);          // tests: over their own links

#include "core/audio/AudioInput.h"
#include "core/boards/analog/AnalogByteBlock.h"
#include "core/boards/analog/AnalogDMM.h"
#include "core/boards/analog/AnalogDMMCalibration.h"
#include "core/boards/analog/AnalogEEProm.h"
#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRBlock.h"
#include "core/boards/analog/AnalogFDRBlockRead.h"
#include "core/boards/analog/AnalogFDRResult.h"
#include "core/boards/analog/AnalogFDRSweep.h"
#include "core/boards/analog/AnalogLineBias.h"
#include "core/boards/analog/AnalogModeSelect.h"
#include "core/boards/analog/FDRSweepConfig.h"
#include "core/boards/analog/FdrCalibrationStore.h"
#include "core/boards/analog/LinkKeepAlive.h"
#include "core/boards/analog/NljdConfig.h"
#include "core/boards/analog/NljdResult.h"
#include "core/boards/analog/PbxResetControl.h"
#include "core/boards/analog/RfLevelConfig.h"
#include "core/boards/analog/RfLevelHistory.h"
#include "core/boards/analog/RfSpectrumConfig.h"
#include "core/boards/analog/RfSpectrumResult.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/boards/pbx/PbxAudioMode.h"
#include "core/boards/pbx/PbxBoardInfo.h"
#include "core/boards/pbx/PbxChannelSelect.h"
#include "core/boards/pbx/PbxFileUpload.h"
#include "core/boards/pbx/PhoneSystemTable.h"
#include "core/boards/shared/BoardIdentity.h"
#include "core/boards/shared/BootControl.h"
#include "core/boards/shared/FlashErase.h"
#include "core/boards/shared/FlashWrite.h"
#include "core/boards/smc/AudioSource.h"
#include "core/boards/smc/Backlight.h"
#include "core/boards/smc/FrontPanelKey.h"
#include "core/boards/smc/PowerOffCommand.h"
#include "core/boards/smc/PowerStatus.h"
#include "core/boards/smc/RotaryKnob.h"
#include "core/boards/smc/SenseInputs.h"
#include "core/boards/smc/SmcClock.h"
#include "core/boards/smc/SmcDataBlock.h"
#include "core/boards/smc/SmcKeepAlive.h"
#include "core/boards/smc/SmcSerialNumbers.h"
#include "core/boards/smc/SmcSetting.h"
#include "core/boards/smc/Volume.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SmcComm.h"
#include "core/model/ObservableValues.h"
#include "core/model/OwedWork.h"
#include "core/startup/BoardUpdateTarget.h"
#include "core/wires/BalancedPairs.h"
#include "core/wires/WireMap.h"

class Device {
public:
    Device(SmcComm& smcLink, AnalogPbxComm& analogPbxLink);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    // The program's device. Only the program's owners (app, shell, screens) ask for it; the features
    // get what they need through their constructors.
    static Device& instance();

    SmcComm& smcLink() { return smcLink_; }
    AnalogPbxComm& analogPbxLink() { return analogPbxLink_; }

private:
    SmcComm& smcLink_;
    AnalogPbxComm& analogPbxLink_;

public:
    // The FDR sweep settings first: the FDR model and the DMM read them.
    FDRSweepConfig sweepConfig;
    // Then the FDR model: the sweep, the results and the calibration store write into it.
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
    AnalogByteBlock senseLines; // 23; byte 1 antenna, 2 line plug, 3 phone plug, 4-6 black, red, green
                                // sense, 8 current sense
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
    // What the boards are owed (the speaker level, the listening source, a screen's set-up and
    // put-back), told again once a board is heard after it did not confirm it.
    OwedWork owed;

    // The firmware updater's view of each board ("SMC.UPD.*", "AUC.UPD.*", "PBX.UPD.*").
    BoardUpdateTarget smcUpdate;
    BoardUpdateTarget analogUpdate;
    BoardUpdateTarget pbxUpdate;
};

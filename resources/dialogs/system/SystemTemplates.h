#pragma once
// The dialog templates of the system dialogs: the decoder installer (193), About (172), Help (173), Clock (176),
// Power (167), Touch Screen (168), the three Yes/No prompts (191, 255, 195), Debug (229) and Phone
// Systems (136).
// registerAll() adds them to the template table once.

class SystemTemplates {
public:
    static constexpr int kInstallDecoder = 193;
    // Items of the decoder installer.
    static constexpr int kInstallDecoderTextId = 1129;
    static constexpr int kInstallDecoderProgressId = 1003;
    static constexpr int kInstallDecoderNoteId = 1130; // why a key or tap does nothing meanwhile

    static constexpr int kAbout = 172;
    static constexpr int kHelp = 173;
    static constexpr int kClock = 176;
    static constexpr int kPowerOff = 167;
    static constexpr int kTouch = 168;
    static constexpr int kRestartPrompt = 191;
    static constexpr int kDmmCalibrationPrompt = 255;
    static constexpr int kFdrCalibrationPrompt = 195;
    static constexpr int kDebug = 229;
    static constexpr int kPhoneSystems = 136;

    // About
    static constexpr int kAboutModelId = 1170;
    static constexpr int kAboutFirstLineId = 1171; // to 1175
    static constexpr int kAboutLogId = 1010;
    static constexpr int kAboutLogButtonId = 1176;
    // Help: the browser view made over the client area
    static constexpr int kHelpBrowserId = 1420;
    // Clock
    static constexpr int kClockCalendarId = 1000;
    static constexpr int kClockTimeId = 1001;
    static constexpr int kClockTimeLabelId = 1348;
    static constexpr int kClockZoneLabelId = 1349;
    static constexpr int kClockZoneId = 1350;
    static constexpr int kClockAutoDstId = 1351;
    // Power, Touch and the prompts
    static constexpr int kPowerTextId = 1129;
    static constexpr int kTouchTextId = 1129;
    static constexpr int kTouchText2Id = 1060;
    static constexpr int kPromptTextId = 1129;
    static constexpr int kPromptQuestionId = 1060;
    // Debug
    static constexpr int kDebugSerialId = 1388;
    static constexpr int kDebugRoundedId = 1389;
    static constexpr int kDebugFdrSaveId = 1390;
    static constexpr int kDebugShortId = 1391;
    static constexpr int kDebugLongId = 1392;
    static constexpr int kDebugShortStepId = 1393;
    static constexpr int kDebugLongStartId = 1394;
    static constexpr int kDebugLongStepId = 1395;
    static constexpr int kDebugGoId = 1396;
    static constexpr int kDebugCalibrateId = 1397;
    static constexpr int kDebugShortSkipId = 1405;
    static constexpr int kDebugLongSkipId = 1406;
    static constexpr int kDebugShortStartId = 1407;
    static constexpr int kDebugMicrocodeId = 1409;
    static constexpr int kDebugSetId = 1410;
    static constexpr int kDebugLongDwellId = 1412;
    static constexpr int kDebugShortDwellId = 1413;
    static constexpr int kDebugNormalId = 1414;
    static constexpr int kDebugCapacitanceId = 1415;
    // Phone systems
    static constexpr int kPhoneSystemsComboId = 1026;

    static void registerAll();
};

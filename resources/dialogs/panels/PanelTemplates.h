/*
 * Gathers the template ids of the side panels and the control ids their items carry as
 * compile-time constants, plus the static registerAll() that adds the templates. Being constexpr
 * ints, the values work both in constexpr item tables and in switch cases. A template and the code
 * handling it find the same control only if both use the same constant. Ids are per template, so
 * one value can name different controls in different panels.
 */
#pragma once
// Dialog templates of the side panels built here: the page selector (108), the system scan (208), the
// status-button panel (209), the display options (210), the backlight (140), the line bias (144), the
// audio panel (165), the Sequence page (227) and the compare panels (232, 233). registerAll() adds them
// over the shell's stand-ins; it may be called again and then puts them back on top.

class PanelTemplates {
public:
    static constexpr int kPageSelector = 108;
    static constexpr int kSystemScan = 208;
    static constexpr int kStatusButtons = 209;
    static constexpr int kDisplayOptions = 210;
    static constexpr int kBacklight = 140;
    static constexpr int kLineBias = 144;
    static constexpr int kAudio = 165;
    static constexpr int kDigitalAudio = 204;
    static constexpr int kSequence = 227;
    static constexpr int kCompare = 232;
    static constexpr int kSequenceCompare = 233;

    // The page selector's combo box.
    static constexpr int kPageComboId = 1006;

    // System scan: captions (Tahoma 10 bold) and values.
    static constexpr int kScanTitleId = 1421;
    // The program's caption and values sit apart (1481 to 1484) from the module ids, which start
    // at 1422.
    static constexpr int kScanProgramId = 1481;
    static constexpr int kScanProgramSerialId = 1482;
    static constexpr int kScanProgramVersionId = 1483;
    static constexpr int kScanImageDateId = 1484;
    // The module ids have gaps inside and between blocks (1425, 1427, 1433, 1440, 1442, 1448), so
    // they cannot be stepped through by a fixed offset; use the named constants.
    static constexpr int kScanSmcId = 1422;
    static constexpr int kScanSmcSerialId = 1423;
    static constexpr int kScanSmcApplicationId = 1424;
    static constexpr int kScanSmcBootId = 1426;
    static constexpr int kScanAucId = 1428;
    static constexpr int kScanAucSerialId = 1429;
    static constexpr int kScanAucApplicationId = 1430;
    static constexpr int kScanAucBootId = 1431;
    static constexpr int kScanPbxId = 1432;
    static constexpr int kScanPbxSerialId = 1434;
    static constexpr int kScanPbxApplicationId = 1435;
    static constexpr int kScanPbxBootId = 1436;
    static constexpr int kScanMatrixId = 1437;
    static constexpr int kScanMatrixSerialId = 1438;
    static constexpr int kScanAudioId = 1439;
    static constexpr int kScanAudioSerialId = 1441;
    static constexpr int kScanRfId = 1443;
    static constexpr int kScanRfSerialId = 1444;
    static constexpr int kScanNljdId = 1445;
    static constexpr int kScanNljdSerialId = 1446;
    static constexpr int kScanDmmId = 1447;
    static constexpr int kScanDmmSerialId = 1449;
    static constexpr int kScanBiasId = 1450;
    static constexpr int kScanBiasSerialId = 1451;

    // Display options.
    static constexpr int kContinuousId = 1070;
    static constexpr int kOptionLockId = 1071;
    static constexpr int kPairsCaptionId = 1279;
    static constexpr int kPairsId = 1310;
    static constexpr int kDisplayCaptionId = 1309;
    static constexpr int kDisplayId = 1311;
    static constexpr int kWireOrderCaptionId = 1473;
    static constexpr int kWireOrderId = 1476;
    static constexpr int kClearId = 131;
    static constexpr int kShowAllId = 196;
    static constexpr int kHideAllId = 197;
    static constexpr int kCompareId = 1477;

    // The Sequence page's buttons.
    static constexpr int kSequenceOpenId = 1373;
    static constexpr int kSequenceSaveId = 1374;
    static constexpr int kSequenceSaveAsId = 1375;
    // This has the same value, 131, as kClearId above, so the display options' Clear and the
    // Sequence page's Clear carry one id; a handler that receives 131 can tell them apart only by
    // the template it came from.
    static constexpr int kSequenceClearId = 131;

    // The compare panels.
    static constexpr int kLiveToRefId = 1460;
    static constexpr int kRefToLiveId = 1461;
    static constexpr int kSwapId = 1464;
    static constexpr int kClearRefId = 1465;
    static constexpr int kRecallToRefId = 1466;
    static constexpr int kClearLiveId = 1469;
    // The three view choices (1453 to 1455) are consecutive and are followed directly by the three
    // difference modes (1456 to 1458).
    static constexpr int kViewLiveId = 1453;
    static constexpr int kViewRefId = 1454;
    static constexpr int kViewDifferenceId = 1455;
    static constexpr int kAMinusBId = 1456;
    static constexpr int kBMinusAId = 1457;
    static constexpr int kAbsDifferenceId = 1458;
    static constexpr int kBCaptionId = 1468;
    static constexpr int kLiveSequenceId = 1471;
    static constexpr int kRefSequenceId = 1472;
    static constexpr int kCompareStageId = 1475;

    // Backlight.
    static constexpr int kBacklightSliderId = 1004;
    static constexpr int kBacklightFullId = 1128;
    static constexpr int kBacklightOffId = 1127;

    // Line bias.
    static constexpr int kBiasFreqSliderId = 1046;
    // The bias sliders are not in id order: frequency is 1046 while DC and AC are 1030 and 1031.
    static constexpr int kBiasDcSliderId = 1030;
    static constexpr int kBiasAcSliderId = 1031;
    static constexpr int kBiasOnId = 1044;
    static constexpr int kBiasDcId = 1378;
    static constexpr int kBiasAcId = 1379;
    static constexpr int kBiasZeroId = 1376;
    static constexpr int kBiasFreqLabelId = 1155;
    static constexpr int kBiasPowerLabelId = 1156;
    static constexpr int kBiasMinusId = 1131;
    static constexpr int kBiasPlusId = 1132;
    static constexpr int kBias10HzId = 1152;
    static constexpr int kBias300HzId = 1153;
    static constexpr int kBiasOnePercentId = 1377;

    // Audio.
    static constexpr int kAudioDigitalId = 1331;
    static constexpr int kAudioMuteId = 1043;
    static constexpr int kAudioAutoId = 1034;
    static constexpr int kAudioPreId = 1036;
    static constexpr int kAudioBandpassId = 1038;
    static constexpr int kAudioDecodeId = 1302;
    static constexpr int kAudioAmId = 1306;
    static constexpr int kAudioFmId = 1307;
    // Each slider's label is far from its slider in id: volume 1029 has label 1117 and gain 1040
    // has label 1116, so the labels run in the reverse order of the sliders.
    static constexpr int kAudioVolumeId = 1029;
    static constexpr int kAudioGainId = 1040;
    static constexpr int kAudioVolumeLabelId = 1117;
    static constexpr int kAudioGainLabelId = 1116;

    static void registerAll();
};

/*
 * Collects the numeric ids of the two VoIP dialog templates and of each control placed on them.
 * They are shared between the layout tables in VoipTemplates.cpp, which set each control's place
 * and style, and any code that looks the controls up by id. All are compile-time constants, so the
 * constexpr item tables can use them directly. Within the analyzer the ids are distinct, mostly in
 * the 1500s, with a small block from 131 to 141 and a few others such as 1065.
 */
#pragma once
// The dialog templates of the manual VoIP launcher screen (254) and the VoIP analyzer screen (274).
// registerAll() adds them; it may be called again after another library registered a stand-in under
// the same id, and then puts them back on top.

#include "resources/dialogs/manual/ManualTemplates.h"

// The class holds only constants and one static function and keeps no state.
class VoipTemplates {
public:
    // This id is paired with kLauncherItems in the layout table.
    static constexpr int kManualVoip = 254;
    // This id is paired with kAnalyzerItems in the layout table.
    static constexpr int kManualVoipPlus = 274;

    // The launcher's three texts.
    static constexpr int kLauncherText1Id = 1129;
    static constexpr int kLauncherText2Id = 1130;
    static constexpr int kLauncherText3Id = 1132;

    // The analyzer's controls.
    static constexpr int kStartReceivingId = 1512;
    static constexpr int kLoadFileId = 1513;
    // Capture, Save To File, Clear and Listen, the four length buttons, the unused Target and
    // TestTune, and the notice's OK use the small 131 to 141 range rather than the 1500s.
    static constexpr int kCaptureId = 137;
    static constexpr int kSaveToFileId = 138;
    static constexpr int kClearId = 131;
    static constexpr int kListenId = 136;
    static constexpr int kTopId = 1518;
    static constexpr int kEndId = 1517;
    static constexpr int kShowAllId = 1532;
    static constexpr int kLongerId = 132;
    static constexpr int kShorterId = 133;
    static constexpr int kLongestId = 134;
    static constexpr int kShortestId = 135;
    static constexpr int kStayAtEndId = 1550;
    static constexpr int kAllId = 1557;
    static constexpr int kSuspectId = 1551;
    static constexpr int kVoipPortsId = 1556;
    static constexpr int kHttpId = 1558;
    static constexpr int kNotEth2Id = 1554;
    static constexpr int kNotArpId = 1553;
    static constexpr int kPortsId = 1538;
    static constexpr int kIpsId = 1541;
    static constexpr int kFilterEditId = 1540;
    static constexpr int kFilterGroupId = 1563;
    static constexpr int kPacketListRadioId = 1539;
    static constexpr int kStreamsRadioId = 1542;
    // The packet, stream and adapter lists are laid out over the same place, so only their
    // visibility tells them apart.
    static constexpr int kPacketListId = 1533;
    static constexpr int kStreamListId = 1535;
    static constexpr int kAdapterListId = 1534;
    static constexpr int kSortLabelId = 1572;
    static constexpr int kSortComboId = 1574;
    static constexpr int kFrequencyId = 1536;
    static constexpr int kPacketHitsId = 1537;
    static constexpr int kPayloadId = 1547;
    static constexpr int kAverageId = 1565;
    static constexpr int kPeakId = 1564;
    static constexpr int kCurrentId = 1566;
    static constexpr int kWindowId = 1567;
    static constexpr int kAudioFilterId = 1575;
    static constexpr int kAudioFilterComboId = 1576;
    static constexpr int kCodecComboId = 1573;
    static constexpr int kLoopId = 1546;
    static constexpr int kQuickScanId = 1569;
    static constexpr int kGraphId = 1559;
    static constexpr int kScaleId = 1562;
    static constexpr int kScopeId = 1065;
    static constexpr int kAdapterLabelId = 1519;
    static constexpr int kPacketsLabelId = 1520;
    static constexpr int kPacketsId = 1523;
    static constexpr int kStreamsLabelId = 1530;
    static constexpr int kStreamsId = 1531;
    static constexpr int kBytesLabelId = 1522;
    static constexpr int kBytesId = 1524;
    static constexpr int kStartLabelId = 1527;
    static constexpr int kStartTimeId = 1528;
    static constexpr int kElapsedLabelId = 1525;
    static constexpr int kElapsedId = 1526;
    static constexpr int kCapturedLabelId = 1552;
    static constexpr int kCapturedId = 1555;
    static constexpr int kSaveCaptionId = 1561;
    static constexpr int kSavedNameId = 1570;
    static constexpr int kFileNameId = 1568;
    static constexpr int kStatusGroupId = 1571;
    static constexpr int kStatusLabelsId = 1545;
    static constexpr int kStatusTextId = 1543;
    static constexpr int kStatusTypeId = 1529;
    // The notice covers the whole 658 x 560 pane, and OK sits on it near the lower right.
    static constexpr int kNoticeId = 1580;
    static constexpr int kNoticeOkId = 141;
    // Always hidden or empty.
    static constexpr int kTestTuneId = 140;
    static constexpr int kToneId = 1578;
    static constexpr int kDump8Id = 1579;
    static constexpr int kDump16Id = 1581;
    static constexpr int kCpuSnapshotId = 1514;
    static constexpr int kTargetId = 139;
    static constexpr int kEmpty1Id = 1549;
    static constexpr int kEmpty2Id = 1560;
    static constexpr int kEmpty3Id = 1577;

    // Registers both templates; its effect is in VoipTemplates.cpp.
    static void registerAll();
};

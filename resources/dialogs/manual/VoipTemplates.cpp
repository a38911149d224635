/*
 * Builds the two VoIP screens as compile-time tables of DialogItem records and hands both to the
 * platform's DialogTemplates registry in one call. Each record gives a control id from
 * VoipTemplates, BaseTemplates or ManualTemplates, a kind, its caption, a rectangle drawn in pane
 * pixels and passed through X and Y, and a style mask. Some records also end with a further true
 * flag. kTemplates pairs each screen id with its item array, and registerAll passes that table on.
 * The file holds no state beyond these constant arrays.
 */
#include "resources/dialogs/manual/VoipTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace voip_layout {

using T = VoipTemplates;

// The layout is drawn in pixels of the 658 x 560 main pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;

// kHidden leaves out kItemVisible, which every other mask here carries. Items built on it start
// without that bit, and each of them also ends its record with the trailing true: the list views,
// Loop, QuickScan, the notice and the unused buttons.
constexpr std::uint32_t kHidden = plat::WS_CHILD;
// Check boxes toggle themselves and take tab focus. Radios do not take tab focus, and the first
// radio of each group adds WS_GROUP where it is used, so Ports/IP, Packet List/Network Streams and
// Frequency/Packet Hits/Payload form separate groups.
constexpr std::uint32_t kCheck = plat::kItemVisible | plat::BS_AUTOCHECKBOX | plat::WS_TABSTOP;
constexpr std::uint32_t kRadio = plat::kItemVisible | plat::BS_AUTORADIOBUTTON;
constexpr std::uint32_t kButton = plat::kItemPushButton;
constexpr std::uint32_t kLeft = plat::kItemLeftText;
// Only the stream list uses this visible report style. The packet and adapter lists build their
// own variant from kHidden | LVS_REPORT.
constexpr std::uint32_t kList = plat::kItemVisible | plat::LVS_REPORT;
constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;

// kRight is the left edge of the command column. With kButtonW the column runs from 540 to 654,
// which leaves 4 pixels to the 658-pixel pane edge.
constexpr int kRight = 540, kButtonW = 114;
// All three list views take this band, from 244 down to 400, so they lie on top of one another.
// The stream list starts visible; the packet and adapter lists start hidden.
constexpr int kListTop = 244, kListH = 156;
// The graph band ends at 404 + 104 = 508. The Average, Peak and Current row starts at 512, just
// below it.
constexpr int kGraphTop = 404, kGraphH = 104;

// The launcher shows a title, a status line and a start/stop button across the top, then three
// paragraphs 80 pixels apart. A narrow custom strip at x 620 is 28 * 18 = 504 pixels tall.
constexpr DialogItem kLauncherItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "VoIP Analysis Tools", X(44), Y(2), X(330), Y(22),
     plat::kItemCentredText},
    {ManualTemplates::kStatusId, ItemKind::Static, "Manual", X(44), Y(24), X(330), Y(16), plat::kItemCentredText},
    {ManualTemplates::kStartStopId, ItemKind::Button, "Start", X(380), Y(4), X(136), Y(40), plat::kItemPushButton},
    {T::kLauncherText1Id, ItemKind::Static,
     "The Voice over IP Analyzer is designed to collect, display, and analyze ethernet packet traffic for "
     "VoIP phone systems up to 100 Mbps.",
     X(40), Y(120), X(520), Y(60), kLeft},
    {T::kLauncherText2Id, ItemKind::Static,
     "Each packet in the packet list can be viewed in detail and overall packet collection statistics are "
     "maintained during the capture process.",
     X(40), Y(200), X(520), Y(60), kLeft},
    {T::kLauncherText3Id, ItemKind::Static,
     "The packets can then be uploaded to a USB thumb drive for further analysis using the PC-based network "
     "protocol analysis tool of your choice.",
     X(40), Y(280), X(520), Y(60), kLeft},
    {ManualTemplates::kPairsStripId, ItemKind::Custom, "", X(620), Y(48), X(36), Y(28 * 18), plat::kItemVisible},
};

// The item order also sets the stacking order. The full-pane notice and its OK button follow every
// visible control, and the hidden, never-shown buttons close the table.
constexpr DialogItem kAnalyzerItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "ReRU Zovi+ Analysis Tools", X(4), Y(2), X(530), Y(22),
     plat::kItemCentredText},
    // The commands down the right.
    {T::kStartReceivingId, ItemKind::Button, "Start Receiving", X(kRight), Y(4), X(kButtonW), Y(26), kButton},
    {T::kLoadFileId, ItemKind::Button, "Load File", X(kRight), Y(34), X(kButtonW), Y(26), kButton},
    {T::kCaptureId, ItemKind::Button, "Capture", X(kRight), Y(64), X(kButtonW), Y(26), kButton},
    {T::kSaveToFileId, ItemKind::Button, "Save To File", X(kRight), Y(94), X(kButtonW), Y(26), kButton},
    {T::kClearId, ItemKind::Button, "Clear", X(kRight), Y(124), X(kButtonW), Y(26), kButton},
    {T::kListenId, ItemKind::Button, "Listen", X(kRight), Y(154), X(kButtonW), Y(26), kButton},
    // Loop reaches left of the buttons' column so that "QuickScan" fits whole beside it.
    {T::kLoopId, ItemKind::Button, "Loop", X(kRight - 60), Y(184), X(58), Y(18), kHidden | plat::BS_AUTORADIOBUTTON,
     true},
    {T::kQuickScanId, ItemKind::Button, "QuickScan", X(kRight), Y(184), X(kButtonW), Y(18),
     kHidden | plat::BS_AUTORADIOBUTTON, true},
    // The receive filters.
    {T::kFilterGroupId, ItemKind::Static, "Receive Filters", X(4), Y(26), X(330), Y(16), kLeft},
    {T::kAllId, ItemKind::Button, "All", X(12), Y(44), X(70), Y(18), kCheck},
    {T::kSuspectId, ItemKind::Button, "Suspect", X(86), Y(44), X(84), Y(18), kCheck},
    {T::kNotEth2Id, ItemKind::Button, "Not Eth2", X(174), Y(44), X(130), Y(18), kCheck},
    {T::kVoipPortsId, ItemKind::Button, "VoIPPorts", X(12), Y(64), X(96), Y(18), kCheck},
    {T::kHttpId, ItemKind::Button, "HTTP (80/443)", X(110), Y(64), X(120), Y(18), kCheck},
    {T::kNotArpId, ItemKind::Button, "NotARP", X(232), Y(64), X(100), Y(18), kCheck},
    {T::kPortsId, ItemKind::Button, "Ports", X(12), Y(88), X(60), Y(18), kRadio | plat::WS_GROUP},
    {T::kIpsId, ItemKind::Button, "IP", X(74), Y(88), X(50), Y(18), kRadio},
    {T::kFilterEditId, ItemKind::Edit, "", X(128), Y(86), X(200), Y(22), plat::kItemVisible | plat::WS_TABSTOP},
    // The selected stream's status.
    {T::kStatusGroupId, ItemKind::Static, "Stream Status", X(340), Y(26), X(194), Y(16), kLeft},
    {T::kStatusLabelsId, ItemKind::Static, "From:\nTo:\nElapsed:\nAvgIPG:", X(340), Y(44), X(56), Y(68), kLeft},
    {T::kStatusTextId, ItemKind::Static, "", X(396), Y(44), X(140), Y(68), kLeft},
    {T::kStatusTypeId, ItemKind::Static, "", X(340), Y(112), X(194), Y(16), kLeft},
    // Counters and times.
    {T::kPacketsLabelId, ItemKind::Static, "Packets Received:", X(4), Y(132), X(124), Y(16), kLeft},
    {T::kPacketsId, ItemKind::Static, "0", X(128), Y(132), X(130), Y(16), kLeft},
    {T::kStreamsLabelId, ItemKind::Static, "Streams Received:", X(4), Y(150), X(124), Y(16), kLeft},
    {T::kStreamsId, ItemKind::Static, "0", X(128), Y(150), X(130), Y(16), kLeft},
    {T::kBytesLabelId, ItemKind::Static, "Octets Received: ", X(4), Y(168), X(124), Y(16), kLeft},
    {T::kBytesId, ItemKind::Static, "0", X(128), Y(168), X(130), Y(16), kLeft},
    {T::kStartLabelId, ItemKind::Static, "Start", X(262), Y(132), X(120), Y(16), kLeft},
    {T::kStartTimeId, ItemKind::Static, "-", X(382), Y(132), X(156), Y(16), kLeft},
    {T::kElapsedLabelId, ItemKind::Static, "Elapsed HH:MM:SS", X(262), Y(150), X(120), Y(16), kLeft},
    {T::kElapsedId, ItemKind::Static, "-", X(382), Y(150), X(156), Y(16), kLeft},
    {T::kCapturedLabelId, ItemKind::Static, "Packets Captured:", X(262), Y(168), X(120), Y(16), kLeft},
    {T::kCapturedId, ItemKind::Static, "0", X(382), Y(168), X(156), Y(16), kLeft},
    {T::kFileNameId, ItemKind::Static, "", X(4), Y(188), X(254), Y(16), kLeft},
    {T::kAdapterLabelId, ItemKind::Static, "Adapter: ", X(4), Y(206), X(254), Y(16), kHidden, true},
    {T::kSaveCaptionId, ItemKind::Static, "Save Capture To", X(262), Y(188), X(120), Y(16), kLeft},
    {T::kSavedNameId, ItemKind::Static, "", X(262), Y(206), X(392), Y(16), kLeft},
    // The list views and their choices.
    {T::kPacketListRadioId, ItemKind::Button, "Packet List", X(4), Y(224), X(96), Y(18), kRadio | plat::WS_GROUP},
    {T::kStreamsRadioId, ItemKind::Button, "Network Streams", X(100), Y(224), X(124), Y(18), kRadio},
    {T::kStayAtEndId, ItemKind::Button, "StayAtEnd", X(226), Y(224), X(90), Y(18), kCheck},
    {T::kTopId, ItemKind::Button, "TOP", X(318), Y(222), X(44), Y(20), kButton},
    {T::kEndId, ItemKind::Button, "END", X(364), Y(222), X(44), Y(20), kButton},
    {T::kShowAllId, ItemKind::Button, "ALL", X(410), Y(222), X(70), Y(20), kButton},
    {T::kSortLabelId, ItemKind::Static, "Sort by", X(486), Y(224), X(50), Y(18), kLeft},
    {T::kSortComboId, ItemKind::ComboBox, "", X(538), Y(222), X(116), Y(22), kCombo},
    {T::kPacketListId, ItemKind::ListView, "", X(4), Y(kListTop), X(650), Y(kListH), kHidden | plat::LVS_REPORT, true},
    {T::kStreamListId, ItemKind::ListView, "", X(4), Y(kListTop), X(650), Y(kListH), kList},
    {T::kAdapterListId, ItemKind::ListView, "", X(4), Y(kListTop), X(360), Y(kListH), kHidden | plat::LVS_REPORT, true},
    // The graph, its scale and options; the scope and the listening choices.
    {T::kGraphId, ItemKind::Custom, "Frequency Content of Packet Arrivals ", X(4), Y(kGraphTop), X(440),
     Y(kGraphH), plat::kItemVisible},
    {T::kScaleId, ItemKind::Custom, "nnn", X(446), Y(kGraphTop), X(40), Y(kGraphH), plat::kItemVisible},
    {T::kScopeId, ItemKind::Custom, "", X(490), Y(kGraphTop), X(164), Y(96), plat::kItemVisible},
    {T::kCodecComboId, ItemKind::ComboBox, "", X(490), Y(504), X(164), Y(24), kCombo},
    {T::kAudioFilterId, ItemKind::Button, "Audio Filter", X(490), Y(532), X(100), Y(18), kCheck},
    {T::kAudioFilterComboId, ItemKind::ComboBox, "", X(592), Y(530), X(62), Y(22), kHidden | plat::WS_DISABLED, true},
    {T::kFrequencyId, ItemKind::Button, "Frequency", X(4), Y(532), X(88), Y(18), kRadio | plat::WS_GROUP},
    {T::kPacketHitsId, ItemKind::Button, "Packet Hits", X(92), Y(532), X(92), Y(18), kRadio},
    {T::kPayloadId, ItemKind::Button, "Payload", X(184), Y(532), X(74), Y(18), kRadio},
    {T::kAverageId, ItemKind::Button, "Average", X(4), Y(512), X(80), Y(18), kCheck},
    {T::kPeakId, ItemKind::Button, "Peak", X(86), Y(512), X(60), Y(18), kCheck},
    {T::kCurrentId, ItemKind::Button, "Current", X(148), Y(512), X(76), Y(18), kCheck},
    {T::kWindowId, ItemKind::Button, "Window", X(226), Y(512), X(120), Y(18), kHidden | plat::BS_AUTOCHECKBOX, true},
    {T::kLongerId, ItemKind::Button, "+", X(262), Y(530), X(40), Y(22), kButton | plat::WS_DISABLED},
    {T::kShorterId, ItemKind::Button, "-", X(304), Y(530), X(40), Y(22), kButton | plat::WS_DISABLED},
    {T::kLongestId, ItemKind::Button, "++", X(346), Y(530), X(44), Y(22), kButton | plat::WS_DISABLED},
    {T::kShortestId, ItemKind::Button, "--", X(392), Y(530), X(44), Y(22), kButton | plat::WS_DISABLED},
    // The hardware notice comes last, so that it lies over everything once shown.
    {T::kNoticeId, ItemKind::Static, "", 0, 0, X(658), Y(560), kHidden | plat::SS_CENTER, true},
    {T::kNoticeOkId, ItemKind::Button, "OK", X(408), Y(420), X(200), Y(40), kHidden | plat::WS_TABSTOP, true},
    // Never shown.
    {T::kTestTuneId, ItemKind::Button, "TestTune", 0, 0, X(40), Y(16), kHidden, true},
    {T::kToneId, ItemKind::Button, "Tone", 0, 0, X(40), Y(16), kHidden, true},
    {T::kDump8Id, ItemKind::Button, "Dump8", 0, 0, X(40), Y(16), kHidden, true},
    {T::kDump16Id, ItemKind::Button, "Dump16", 0, 0, X(40), Y(16), kHidden, true},
    {T::kCpuSnapshotId, ItemKind::Button, "CPU Snapshot", 0, 0, X(40), Y(16), kHidden, true},
    {T::kTargetId, ItemKind::Button, "Target", 0, 0, X(40), Y(16), kHidden, true},
    {T::kEmpty1Id, ItemKind::Static, "", 0, 0, X(10), Y(10), kHidden, true},
    {T::kEmpty2Id, ItemKind::Static, "", 0, 0, X(10), Y(10), kHidden, true},
    {T::kEmpty3Id, ItemKind::Static, "", 0, 0, X(10), Y(10), kHidden, true},
};

// Both screens sit at the pane origin at the full 658 x 560 size. WS_CHILD makes them child
// windows inside a parent rather than top-level dialogs.
constexpr DialogTemplate kTemplates[] = {
    {T::kManualVoip, 0, 0, X(658), Y(560), plat::WS_CHILD, kLauncherItems},
    {T::kManualVoipPlus, 0, 0, X(658), Y(560), plat::WS_CHILD, kAnalyzerItems},
};

} // namespace voip_layout

// The table is constexpr, so every call hands the registry the same two templates in the same
// order.
void VoipTemplates::registerAll() {
    plat::DialogTemplates::add(voip_layout::kTemplates);
}

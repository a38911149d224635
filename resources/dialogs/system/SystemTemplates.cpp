/*
 * Builds, as compile-time tables, the layouts of the system dialogs and adds them to the
 * platform's dialog template table. Each DialogItem row gives a control's id, kind, text,
 * position, size and style flags. Each DialogTemplate row pairs a dialog id with its size, its
 * style and one item array. The three Yes/No prompts share a single item array. Several text ids
 * hold the same value, but each reuse is in a different dialog. registerAll can be called from any
 * constructor that needs these templates; the table is added only the first time.
 */
#include "resources/dialogs/system/SystemTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"

#include <cstdint>
#include <mutex>

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace {

// The title spans x 8 to 208 in the 216-wide dialog, leaving 8 units on each side. The status text
// and the note are empty in the template. Cancel is centred: 85 + 46 / 2 = 108, which is half of
// 216.
constexpr DialogItem kInstallDecoderItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Installing Phone System Decoder", 8, 6, 200, 12,
     plat::kItemVisible | plat::SS_CENTER},
    {SystemTemplates::kInstallDecoderTextId, ItemKind::Static, "", 8, 22, 200, 14,
     plat::kItemVisible | plat::SS_CENTER},
    {SystemTemplates::kInstallDecoderProgressId, ItemKind::Progress, "", 12, 40, 192, 10, plat::kItemVisible},
    {SystemTemplates::kInstallDecoderNoteId, ItemKind::Static, "", 8, 54, 200, 10,
     plat::kItemVisible | plat::SS_CENTER},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 85, 68, 46, 12, plat::kItemPushButton},
};


using S = SystemTemplates;
// Despite its name, this sets only visibility and centred text; no font weight is chosen here.
constexpr std::uint32_t kBold = plat::kItemVisible | plat::SS_CENTER;
// The auto styles make check boxes and radio buttons change their own state on a click, and the
// tab stop puts them in keyboard order.
constexpr std::uint32_t kCheck = plat::kItemVisible | plat::WS_TABSTOP | plat::BS_AUTOCHECKBOX;
constexpr std::uint32_t kRadio = plat::kItemVisible | plat::WS_TABSTOP | plat::BS_AUTORADIOBUTTON;
// Carries no combo-box style bits, only visibility and a tab stop.
constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;

// The five information lines use consecutive ids from kAboutFirstLineId to kAboutFirstLineId + 4,
// stepping 13 units down from y 40 to y 92. The title and the last line are empty here. The
// buttons end at y 244, inside the 250-unit height.
constexpr DialogItem kAboutItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "", 8, 4, 339, 18, kBold},
    {S::kAboutModelId, ItemKind::Static, "JVL-5300 Telephone and Line Analyzer", 8, 24, 339, 12, kBold},
    {S::kAboutFirstLineId, ItemKind::Static, "Telephone and line analyzer", 8, 40, 339, 12, kBold},
    {S::kAboutFirstLineId + 1, ItemKind::Static, "DMM, FDR, RF, NLJD, audio and VoIP tests", 8, 53, 339, 12, kBold},
    {S::kAboutFirstLineId + 2, ItemKind::Static, "Sequences, jobs and targets", 8, 66, 339, 12, kBold},
    {S::kAboutFirstLineId + 3, ItemKind::Static, "Software for Linux", 8, 79, 339, 12, kBold},
    {S::kAboutFirstLineId + 4, ItemKind::Static, "", 8, 92, 339, 12, kBold},
    {S::kAboutLogId, ItemKind::Edit, "", 8, 108, 339, 114,
     plat::kItemVisible | plat::ES_MULTILINE | plat::ES_READONLY, true},
    {plat::IDOK, ItemKind::Button, "CLOSE", 60, 228, 80, 16, plat::kItemPushButton},
    {S::kAboutLogButtonId, ItemKind::Button, "Show Log", 215, 228, 80, 16, plat::kItemPushButton},
};

// The calendar fills the left column, and the time label and picker sit in a right column at x
// 168. The zone combo runs below the calendar across the full width, from 8 to 288 of 296.
constexpr DialogItem kClockItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Clock", 8, 4, 280, 14, kBold},
    {S::kClockCalendarId, ItemKind::MonthCalendar, "", 8, 22, 150, 110, plat::kItemVisible},
    {S::kClockTimeLabelId, ItemKind::Static, "Current Time", 168, 24, 120, 12, plat::kItemLeftText},
    {S::kClockTimeId, ItemKind::DateTimePicker, "", 168, 38, 100, 16, plat::kItemVisible | plat::WS_TABSTOP},
    {S::kClockZoneLabelId, ItemKind::Static, "Time Zone", 168, 62, 120, 12, plat::kItemLeftText},
    {S::kClockZoneId, ItemKind::ComboBox, "", 8, 138, 280, 14, kCombo},
    {S::kClockAutoDstId, ItemKind::Button, "Adjust automatically for daylight saving", 8, 158, 280, 14, kCheck},
    {plat::IDOK, ItemKind::Button, "OK", 70, 178, 60, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 160, 178, 60, 16, plat::kItemPushButton},
};

// The items take only the top 22 units, so the client area below them is left free.
constexpr DialogItem kHelpItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "", 8, 6, 260, 16, kBold},
    {plat::IDOK, ItemKind::Button, "Close", 285, 6, 60, 16, plat::kItemPushButton},
};

// Yes and No carry IDOK and IDCANCEL, so a caller reads the answer from the dialog's end code.
constexpr DialogItem kPowerItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Power", 8, 6, 184, 14, kBold},
    {S::kPowerTextId, ItemKind::Static, "Turn device off?", 8, 28, 184, 14, kBold},
    {plat::IDOK, ItemKind::Button, "Yes", 30, 52, 60, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "No", 110, 52, 60, 16, plat::kItemPushButton},
};

constexpr DialogItem kTouchItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Touch Screen", 8, 6, 314, 14, kBold},
    {S::kTouchTextId, ItemKind::Static, "Calibrate aligns the touch screen with the display.", 8, 26, 314, 12, kBold},
    {S::kTouchText2Id, ItemKind::Static, "Tap the centre of each target as it appears.", 8, 42, 314, 12, kBold},
    {plat::IDOK, ItemKind::Button, "Calibrate", 85, 64, 70, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 175, 64, 70, 16, plat::kItemPushButton},
};

// Both texts are empty and there is no title item. The same rows serve all three prompt templates,
// which therefore differ only in dialog id.
constexpr DialogItem kPromptItems[] = {
    {S::kPromptTextId, ItemKind::Static, "", 8, 8, 264, 48, kBold},
    {S::kPromptQuestionId, ItemKind::Static, "", 8, 60, 264, 14, kBold},
    {plat::IDOK, ItemKind::Button, "Yes", 60, 80, 60, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "No", 160, 80, 60, 16, plat::kItemPushButton},
};

// Rows with id 0 are plain labels that no code can address by id. The Short and Long columns sit
// at x 60 and x 116. Each row of combos sits 2 units above its 12-high label, so the 14-high box
// and the label share a baseline region. Set spans both columns: 60 + 106 = 166 = 116 + 50.
constexpr DialogItem kDebugItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Debug Functionality", 8, 4, 300, 14, kBold},
    {S::kDebugSerialId, ItemKind::Button, "Serial Messages", 8, 22, 100, 12, kCheck},
    {S::kDebugRoundedId, ItemKind::Button, "Rounded Curves", 8, 36, 100, 12, kCheck},
    {S::kDebugFdrSaveId, ItemKind::Button, "FDR Save", 8, 50, 100, 12, kCheck},
    {0, ItemKind::Static, "Show FDR", 116, 22, 60, 12, plat::kItemLeftText},
    {S::kDebugShortId, ItemKind::Button, "Short", 116, 36, 50, 12, kRadio},
    {S::kDebugLongId, ItemKind::Button, "Long", 116, 50, 50, 12, kRadio},
    {0, ItemKind::Static, "Capacitance", 190, 22, 70, 12, plat::kItemLeftText},
    {S::kDebugNormalId, ItemKind::Button, "Normal", 190, 36, 60, 12, kCheck},
    {S::kDebugCapacitanceId, ItemKind::ComboBox, "", 254, 34, 54, 14, kCombo},
    {0, ItemKind::Static, "Short", 60, 68, 50, 12, plat::kItemCentredText},
    {0, ItemKind::Static, "Long", 116, 68, 50, 12, plat::kItemCentredText},
    {0, ItemKind::Static, "Start", 8, 84, 46, 12, plat::kItemLeftText},
    {S::kDebugShortStartId, ItemKind::ComboBox, "", 60, 82, 50, 14, kCombo},
    {S::kDebugLongStartId, ItemKind::ComboBox, "", 116, 82, 50, 14, kCombo},
    {0, ItemKind::Static, "Step", 8, 102, 46, 12, plat::kItemLeftText},
    {S::kDebugShortStepId, ItemKind::ComboBox, "", 60, 100, 50, 14, kCombo},
    {S::kDebugLongStepId, ItemKind::ComboBox, "", 116, 100, 50, 14, kCombo},
    {0, ItemKind::Static, "Skip", 8, 120, 46, 12, plat::kItemLeftText},
    {S::kDebugShortSkipId, ItemKind::ComboBox, "", 60, 118, 50, 14, kCombo},
    {S::kDebugLongSkipId, ItemKind::ComboBox, "", 116, 118, 50, 14, kCombo},
    {0, ItemKind::Static, "Dwell", 8, 138, 46, 12, plat::kItemLeftText},
    {S::kDebugShortDwellId, ItemKind::ComboBox, "", 60, 136, 50, 14, kCombo},
    {S::kDebugLongDwellId, ItemKind::ComboBox, "", 116, 136, 50, 14, kCombo},
    {S::kDebugSetId, ItemKind::Button, "Set", 60, 156, 106, 16, plat::kItemPushButton},
    {0, ItemKind::Static, "Microcode", 190, 84, 70, 12, plat::kItemLeftText},
    {S::kDebugMicrocodeId, ItemKind::Edit, "", 190, 98, 70, 14, plat::kItemVisible | plat::WS_TABSTOP},
    {S::kDebugGoId, ItemKind::Button, "Go", 266, 98, 42, 14, plat::kItemPushButton},
    {S::kDebugCalibrateId, ItemKind::Button, "Calibrate", 190, 156, 56, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Close", 252, 156, 56, 16, plat::kItemPushButton},
};

constexpr DialogItem kPhoneSystemsItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Phone Systems", 8, 6, 224, 14, kBold},
    {S::kPhoneSystemsComboId, ItemKind::ComboBox, "", 8, 26, 224, 14, kCombo},
    {plat::IDOK, ItemKind::Button, "Upload", 40, 50, 70, 16, plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", 130, 50, 70, 16, plat::kItemPushButton},
};

// Every template starts at 0,0. About, Help and Clock have style 0, so only the other dialogs get
// DS_CENTER from the template. The three prompt templates share both kPromptItems and the 280 by
// 104 size.
constexpr DialogTemplate kTemplates[] = {
    {SystemTemplates::kInstallDecoder, 0, 0, 216, 86, plat::DS_CENTER, kInstallDecoderItems},
    {S::kAbout, 0, 0, 355, 250, 0, kAboutItems},
    {S::kHelp, 0, 0, 353, 250, 0, kHelpItems},
    {S::kClock, 0, 0, 296, 200, 0, kClockItems},
    {S::kPowerOff, 0, 0, 200, 76, plat::DS_CENTER, kPowerItems},
    {S::kTouch, 0, 0, 330, 88, plat::DS_CENTER, kTouchItems},
    {S::kRestartPrompt, 0, 0, 280, 104, plat::DS_CENTER, kPromptItems},
    {S::kDmmCalibrationPrompt, 0, 0, 280, 104, plat::DS_CENTER, kPromptItems},
    {S::kFdrCalibrationPrompt, 0, 0, 280, 104, plat::DS_CENTER, kPromptItems},
    {S::kDebug, 0, 0, 316, 180, plat::DS_CENTER, kDebugItems},
    {S::kPhoneSystems, 0, 0, 240, 74, plat::DS_CENTER, kPhoneSystemsItems},
};

} // namespace

// std::call_once makes repeated or concurrent calls add the table a single time. If add throws,
// the flag stays unset and a later call tries again.
void SystemTemplates::registerAll() {
    static std::once_flag once;
    std::call_once(once, [] { plat::DialogTemplates::add(kTemplates); });
}

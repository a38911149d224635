#include "resources/dialogs/manual/RfSpectrumTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"

#include <array>

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace rf_spectrum_layout {

// The layout is drawn in pixels of the 658 x 560 main pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;
using T = RfSpectrumTemplates;

constexpr std::uint32_t kRadio = plat::kItemVisible | plat::BS_AUTORADIOBUTTON;
constexpr std::uint32_t kFirstRadio = kRadio | plat::WS_GROUP | plat::WS_TABSTOP;
constexpr std::uint32_t kList = plat::kItemVisible | plat::LVS_REPORT;
constexpr std::uint32_t kOwnerDraw = plat::kItemVisible | plat::BS_OWNERDRAW;
constexpr std::uint32_t kEdit = plat::kItemVisible | plat::WS_TABSTOP | plat::ES_NUMBER;

// The sweep graph is 517 pixels wide; the pair list starts 5 pixels to its right, the strip beside it.
constexpr int kGraphLeft = 4, kGraphTop = 48, kGraphWidth = 517, kGraphHeight = 236;
constexpr int kListLeft = kGraphLeft + kGraphWidth + 5, kRowsTop = 48, kRowsHeight = 28 * 18;
constexpr int kModes = 322;    // the mode buttons, the span choice and Go
constexpr int kAnalyze = 372;  // the analyze graph and the waveform
constexpr int kAnalyzeWidth = 325, kAnalyzeHeight = 140;

// The items both screens have, with the screen's status line; `down` lowers the graphs and the
// controls between them.
constexpr std::array<DialogItem, 18> commonItems(DialogItem status, int down) {
    return {{
        {BaseTemplates::kTitleId, ItemKind::Static, "RF Spectrum", X(44), Y(2), X(330), Y(22),
         plat::kItemCentredText},
        status,
        {ManualTemplates::kStartStopId, ItemKind::Button, "Start", X(380), Y(4), X(136), Y(40),
         plat::kItemPushButton},
        {T::kSweepGraphId, ItemKind::Custom, "", X(kGraphLeft), Y(kGraphTop + down), X(kGraphWidth),
         Y(kGraphHeight), plat::kItemVisible | plat::WS_TABSTOP},
        {T::kSweepZoomInId, ItemKind::Button, "+", X(218), Y(288 + down), X(40), Y(28), kOwnerDraw},
        {T::kSweepZoomOutId, ItemKind::Button, "-", X(266), Y(288 + down), X(40), Y(28), kOwnerDraw},
        {T::kSweepId, ItemKind::Button, "Sweep", X(4), Y(kModes + down), X(90), Y(34), kOwnerDraw},
        {T::kAnalyzeId, ItemKind::Button, "Analyze", X(100), Y(kModes + down), X(90), Y(34), kOwnerDraw},
        {T::kFrequencyId, ItemKind::Edit, "", X(340), Y(kModes + 4 + down), X(70), Y(26), kEdit},
        {T::kKHzLabelId, ItemKind::Static, "kHz", X(414), Y(kModes + 8 + down), X(32), Y(20),
         plat::kItemLeftText},
        {T::kGoId, ItemKind::Button, "Go", X(454), Y(kModes + 2 + down), X(60), Y(30), kOwnerDraw},
        {T::kAnalyzeGraphId, ItemKind::Custom, "", X(kGraphLeft), Y(kAnalyze + down), X(kAnalyzeWidth),
         Y(kAnalyzeHeight), plat::kItemVisible | plat::WS_TABSTOP},
        {T::kAnalyzeZoomInId, ItemKind::Button, "+", X(122), Y(kAnalyze + kAnalyzeHeight + 4 + down), X(40),
         Y(28), kOwnerDraw},
        {T::kAnalyzeZoomOutId, ItemKind::Button, "-", X(170), Y(kAnalyze + kAnalyzeHeight + 4 + down), X(40),
         Y(28), kOwnerDraw},
        {T::kWaveformId, ItemKind::Custom, "", X(340), Y(kAnalyze + down), X(181), Y(kAnalyzeHeight),
         plat::kItemVisible},
        {T::kShowLabelId, ItemKind::Static, "Show", X(kListLeft), Y(30), X(60), Y(16),
         plat::kItemCentredText},
        {T::kPairListId, ItemKind::ListView, "", X(kListLeft), Y(kRowsTop), X(60), Y(kRowsHeight), kList},
        {ManualTemplates::kPairsStripId, ItemKind::Custom, "", X(kListLeft + 64), Y(kRowsTop), X(36),
         Y(kRowsHeight), plat::kItemVisible},
    }};
}

// The manual status line is short and stands under the title. A sequence's names its stage, location
// and target: it runs under the Start button across the graph's width, and the graphs stand lower.
constexpr DialogItem kManualStatus{
    ManualTemplates::kStatusId, ItemKind::Static, "", X(44), Y(24), X(330), Y(16), plat::kItemCentredText};
constexpr DialogItem kSequenceStatus{
    ManualTemplates::kStatusId, ItemKind::Static, "", X(kGraphLeft), Y(44), X(kGraphWidth), Y(16),
    plat::kItemCentredText};
constexpr int kSequenceDown = 14;

// Only the manual screen chooses the span a sweep covers.
constexpr DialogItem kSpanItems[] = {
    {T::kSelectedSpanId, ItemKind::Button, "Selected span", X(196), Y(kModes - 4), X(140), Y(22), kFirstRadio},
    {T::kEntireSpanId, ItemKind::Button, "Entire span", X(196), Y(kModes + 20), X(140), Y(22), kRadio},
};

template <std::size_t A, std::size_t B>
constexpr std::array<DialogItem, A + B> joined(const std::array<DialogItem, A>& a, const DialogItem (&b)[B]) {
    std::array<DialogItem, A + B> out{};
    for (std::size_t i = 0; i < A; ++i)
        out[i] = a[i];
    for (std::size_t i = 0; i < B; ++i)
        out[A + i] = b[i];
    return out;
}

constexpr auto kManualItems = joined(commonItems(kManualStatus, 0), kSpanItems);
constexpr auto kSeqItems = commonItems(kSequenceStatus, kSequenceDown);

constexpr DialogTemplate kTemplates[] = {
    {T::kManualRfSpectrum, 0, 0, X(658), Y(560), plat::WS_CHILD, kManualItems},
    {T::kSeqRfSpectrum, 0, 0, X(658), Y(560), plat::WS_CHILD, kSeqItems},
};

} // namespace rf_spectrum_layout

void RfSpectrumTemplates::registerAll() {
    plat::DialogTemplates::add(rf_spectrum_layout::kTemplates);
}

// The radio buttons of every dialog template, tapped as a finger does (a press and a release handed
// to the screen's window at the button's box): the tapped one is checked, the others of its choice are
// cleared, and the radios of other choices keep their state. The choices are written out below from what
// each dialog asks of the operator, so a template whose group marks join two choices or split one fails.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/shell/EveryTemplate.h"
#include "tests/ui/UiTestSupport.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/RadioButton.h"
#include "platform/gui/ScriptedModalRunner.h"

#include <map>
#include <set>
#include <vector>

namespace {

bool isRadio(const plat::DialogItem& it) {
    return it.kind == plat::ItemKind::Button && (it.style & plat::BS_TYPEMASK) == plat::BS_AUTORADIOBUTTON;
}

using Choice = std::vector<int>; // the radios that are alternatives of one choice

struct Expected {
    int templateId;
    std::vector<Choice> choices;
};

using Seq = SequenceTemplates;
using Fdr = FdrTemplates;
using Pnl = PanelTemplates;
using Voip = VoipTemplates;

const std::vector<Choice> kCompareChoices = {
    {Pnl::kViewLiveId, Pnl::kViewRefId, Pnl::kViewDifferenceId}, // what is shown: A, B or their difference
    {Pnl::kAMinusBId, Pnl::kBMinusAId, Pnl::kAbsDifferenceId},   // which difference
};
const std::vector<Choice> kFdrChoices = {
    {Fdr::kEnglishId, Fdr::kMetricId}, // distance unit
    {Fdr::kShortId, Fdr::kLongId},     // distance range shown
};

std::vector<Expected> expectedChoices() {
    std::vector<Choice> sequenceCompare = kCompareChoices;
    sequenceCompare.push_back({Pnl::kLiveSequenceId, Pnl::kRefSequenceId}); // what B holds
    return {
        {JobDbTemplates::kFileBrowser,
         {{JobDbTemplates::kBrowserAllFilesId, JobDbTemplates::kBrowserExtensionFilesId}}},
        {JobDbTemplates::kEditTarget, {{JobDbTemplates::kTargetModularId, JobDbTemplates::kTargetCustomId}}},
        {SystemTemplates::kDebug, {{SystemTemplates::kDebugShortId, SystemTemplates::kDebugLongId}}},
        {Seq::kSeqDmm, {{Seq::kDmmBlockId, Seq::kDmmPhoneId}}},
        {Seq::kSeqFdr, kFdrChoices},
        {Seq::kClearSequenceData,
         {{Seq::kTestDataId, Seq::kStageDataId, Seq::kSequenceDataId}, // what is cleared
          {Seq::kMemoryOnlyId, Seq::kMemoryAndFileId}}},               // from where
        {Seq::kSaveSequenceData,
         {{Seq::kTestDataId, Seq::kStageDataId, Seq::kSequenceDataId},       // what is saved
          {Seq::kUnsavedOnlyId, Seq::kUnsavedAndEmptyId, Seq::kAllDataId}}}, // what it overwrites
        {SeqAudioTemplates::kSeqAudio, {{SeqAudioTemplates::kAnalogId, SeqAudioTemplates::kDigitalId}}},
        {ConnectionTemplates::kConnection, {{ConnectionTemplates::kMod8Id, ConnectionTemplates::kBananaId}}},
        {DigitalAudioTemplates::kDigitalAudio,
         {{DigitalAudioTemplates::kPrimaryId, DigitalAudioTemplates::kSecondaryId,
           DigitalAudioTemplates::kMixedId},
          {DigitalAudioTemplates::kALawId, DigitalAudioTemplates::kMuLawId}}}, // channels, codec
        {Pnl::kLineBias, {{Pnl::kBiasDcId, Pnl::kBiasAcId}}},
        {Pnl::kAudio, {{Pnl::kAudioAmId, Pnl::kAudioFmId}}},
        {Pnl::kCompare, kCompareChoices},
        {Pnl::kSequenceCompare, sequenceCompare},
        {AudioTemplates::kManualAudio, {{AudioTemplates::kAnalogId, AudioTemplates::kDigitalId}}},
        {ClassifyTemplates::kManualClassify,
         {{ClassifyTemplates::kBalancedPairsId, ClassifyTemplates::kAllPairsId}}},
        {ClassifyTemplates::kSeqClassify,
         {{ClassifyTemplates::kBalancedPairsId, ClassifyTemplates::kAllPairsId}}},
        {Fdr::kManualFdr, kFdrChoices},
        {Voip::kManualVoipPlus,
         {{Voip::kLoopId, Voip::kQuickScanId},                           // how a file is replayed
          {Voip::kPortsId, Voip::kIpsId},                                // what the filter box holds
          {Voip::kPacketListRadioId, Voip::kStreamsRadioId},             // which list is shown
          {Voip::kFrequencyId, Voip::kPacketHitsId, Voip::kPayloadId}}}, // graph mode
        {RfSpectrumTemplates::kManualRfSpectrum,
         {{RfSpectrumTemplates::kSelectedSpanId, RfSpectrumTemplates::kEntireSpanId}}},
        {RfLevelTemplates::kSeqAntenna, {{RfLevelTemplates::kProbeId, RfLevelTemplates::kMicrowaveId}}},
    };
}

class RadioGroupsTest : public UiTest {};

} // namespace

// Every template with radio buttons has its choices written above, and the radios of each choice are all
// the template's radios.
TEST_F(RadioGroupsTest, EveryTemplateWithRadiosHasItsChoicesWrittenOut) {
    registerEveryTemplate();
    std::map<int, std::set<int>> expected;
    for (const Expected& e : expectedChoices())
        for (const Choice& c : e.choices)
            expected[e.templateId].insert(c.begin(), c.end());
    std::map<int, std::set<int>> found;
    for (int id : plat::DialogTemplates::ids())
        for (const plat::DialogItem& it : plat::DialogTemplates::find(id)->items)
            if (isRadio(it)) found[id].insert(it.id);
    EXPECT_EQ(found, expected);
}

TEST_F(RadioGroupsTest, EveryRadioChecksItselfAndClearsOnlyTheOtherAlternativesOfItsChoice) {
    registerEveryTemplate();
    plat::ScriptedModalRunner runner;
    for (const Expected& e : expectedChoices()) {
        std::map<int, int> choiceOf;
        for (std::size_t c = 0; c < e.choices.size(); ++c)
            for (int r : e.choices[c])
                choiceOf[r] = static_cast<int>(c);
        runner.push([&](plat::Dialog& d) {
            const auto radio = [&d](int r) { return dynamic_cast<plat::RadioButton*>(d.item(r)); };
            for (const auto& [r, c] : choiceOf) {
                if (!radio(r)) {
                    ADD_FAILURE() << "template " << e.templateId << ": item " << r << " is no radio button";
                    return plat::IDCANCEL;
                }
                radio(r)->show(true); // those the program shows only in some cases too
                radio(r)->setEnabled(true);
            }
            for (const auto& [tapped, tappedChoice] : choiceOf) {
                for (const auto& [r, c] : choiceOf)
                    radio(r)->setCheck(true);
                guitest::tapAt(guitest::radioBoxOf(*radio(tapped)->widget()));
                for (const auto& [r, c] : choiceOf)
                    EXPECT_EQ(radio(r)->getCheck(), r == tapped || c != tappedChoice)
                        << "template " << e.templateId << ": tapped " << tapped << ", radio " << r;
            }
            return plat::IDCANCEL;
        });
        ASSERT_NE(plat::DialogTemplates::find(e.templateId), nullptr) << e.templateId;
        plat::Dialog plain(e.templateId, &main);
        plain.doModal();
    }
    EXPECT_EQ(runner.unscripted(), 0);
}

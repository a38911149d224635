/*
 * Tests ManualStageCopy, which moves the Live manual results of one measurement kind into a stage
 * of a SequenceResults. targetStage decides the stage from the kind and the chosen stage. copy
 * returns false for a kind with no rule, and otherwise writes that kind's block in the target
 * stage. Values, missing-data markers and record flags are checked per kind, as is that other
 * stages keep their data.
 */
#include "passes/common/ManualStageCopy.h"

#include "jobdb/FdrResultBlock.h"
#include "jobdb/LittleEndian.h"
#include "jobdb/NljdResultBlock.h"
#include "jobdb/ResultsLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using jobdb::ManualResults;
using jobdb::ResultsLayout::kNoLevel;
using jobdb::ResultsLayout::kNoRecord;

// Nljd always goes to stage 3. Fdr's choices 0 and 1 go to 4, while 2 to 4 stay as chosen.
// RfAntenna and kinds 0, 7 and 10 have no stage (-1).
TEST(ManualStageCopy, StageOfEachKind) {
    struct Case {
        int kind, chosen, expected;
    };
    const Case cases[] = {
        {ManualStageCopy::Nljd, 0, 3},       {ManualStageCopy::Nljd, 4, 3},   {ManualStageCopy::Fdr, 0, 4},
        {ManualStageCopy::Fdr, 1, 4},        {ManualStageCopy::Fdr, 2, 2},    {ManualStageCopy::Fdr, 3, 3},
        {ManualStageCopy::Fdr, 4, 4},        {ManualStageCopy::Dmm, 1, 1},    {ManualStageCopy::Audio, 4, 4},
        {ManualStageCopy::RfSpectrum, 2, 2}, {ManualStageCopy::RfLevel, 0, 0}, {ManualStageCopy::RfAntenna, 0, -1},
        {7, 0, -1},                          {0, 0, -1},                       {10, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManualStageCopy::targetStage(c.kind, c.chosen), c.expected) << c.kind << "/" << c.chosen;
}

TEST(ManualStageCopy, KindWithoutRuleTouchesNothing) {
    ManualResults results;
    // Live data exists, so a false return comes from the kind, not from empty results.
    results.write(ManualResults::Live, [](ManualResults::Parts& p) { p.rfLevel[0] = {1, 50}; });
    jobdb::SequenceResults sequence;
    for (int kind : {0, 4, 7, 9, 10})
        EXPECT_FALSE(ManualStageCopy::copy(kind, 0, results, sequence, 0));
    EXPECT_TRUE(sequence.isEmpty());
}

TEST(ManualStageCopy, DmmPairsAndWires) {
    ManualResults results;
    results.write(ManualResults::Live, [](ManualResults::Parts& p) {
        p.dmm.pairs[5][ManualResults::Res] = {0x01, 3, 1234};
        p.dmm.pairs[27][ManualResults::Afom] = {0x02, 1, 77};
        p.dmm.wires[7][ManualResults::Iac] = {0x00, 2, 555};
    });
    jobdb::SequenceResults sequence;
    // Another stage's data stays.
    sequence.stageAt(0).getDmm()->setPairCell(0, 0, 9, 9, 0, 0);
    ASSERT_TRUE(ManualStageCopy::copy(ManualStageCopy::Dmm, 2, results, sequence, 0));
    const jobdb::DmmResultBlock& block = *sequence.stageAt(2).getDmm();
    std::uint16_t value = 0;
    std::uint8_t range = 0, state = 0;
    block.getPairCell(5, ManualResults::Res, &value, &range, &state);
    EXPECT_EQ(value, 1234);
    EXPECT_EQ(range, 3);
    EXPECT_EQ(state, 0x01);
    block.getPairCell(27, ManualResults::Afom, &value, &range, &state);
    EXPECT_EQ(value, 77);
    block.getWireCell(7, ManualResults::Iac, &value, &range, &state);
    EXPECT_EQ(value, 555);
    EXPECT_EQ(range, 2);
    // A pair cell never written in the manual results reads back with the no-value state.
    block.getPairCell(0, 0, &value, &range, &state);
    EXPECT_EQ(state, ManualResults::kDmmNoValue);
    sequence.stageAt(0).getDmm()->getPairCell(0, 0, &value, &range, &state);
    EXPECT_EQ(value, 9);
    // A successful copy leaves the sequence marked as unsaved.
    EXPECT_TRUE(sequence.isUnsaved());
}

TEST(ManualStageCopy, RfLevelsAudioAndNljd) {
    ManualResults results;
    results.write(ManualResults::Live, [](ManualResults::Parts& p) {
        p.rfLevel[0] = {1, 128};
        p.rfLevel[1] = {1, 129}; // above 128: stored as 0
        p.rfLevel[2] = {0, 60};  // nothing measured
        p.audio.pairs[3] = {1, 42, 50};
        p.nljd[4].second = {1, 300, 400};
    });
    jobdb::SequenceResults sequence;
    ASSERT_TRUE(ManualStageCopy::copy(ManualStageCopy::RfLevel, 1, results, sequence, 0));
    ASSERT_TRUE(ManualStageCopy::copy(ManualStageCopy::Audio, 1, results, sequence, 0));
    // The last argument, 7, is what the Nljd block reads back as power. Choice 0 still lands in
    // the open-circuit stage.
    ASSERT_TRUE(ManualStageCopy::copy(ManualStageCopy::Nljd, 0, results, sequence, 7));
    // 128 is kept, 129 is stored as 0, and an unmeasured level reads kNoLevel.
    const std::uint16_t levels[] = {128, 0, kNoLevel};
    for (int pair = 0; pair < 3; ++pair) {
        std::uint16_t level = 1;
        sequence.stageAt(1).getRfLevel()->get(pair, &level);
        EXPECT_EQ(level, levels[pair]) << pair;
    }
    std::uint32_t audio = 0;
    std::int32_t correlation = -1;
    sequence.stageAt(1).getAudio()->get(3, &audio, &correlation);
    EXPECT_EQ(audio, 42u);
    // Correlation comes back as 0 after the copy, and pair 2, never written, reads kNoLevel.
    EXPECT_EQ(correlation, 0);
    sequence.stageAt(1).getAudio()->get(2, &audio, &correlation);
    EXPECT_EQ(audio, kNoLevel);
    std::uint8_t power = 0;
    std::uint16_t second = 0, third = 0;
    sequence.getStageOpenCircuit()->getNljd()->get(4, &power, &second, &third);
    EXPECT_EQ(power, 7);
    EXPECT_EQ(second, 300);
    // The third level was never set, so it reads kNoLevel.
    EXPECT_EQ(third, kNoLevel);
}

TEST(ManualStageCopy, RecordFlagsSayWhatExists) {
    auto results = std::make_unique<ManualResults>();
    results->write(ManualResults::Live, [](ManualResults::Parts& p) {
        p.rfSpectrum[0].status = 1;
        p.rfSpectrum[0].spectrum[10] = 99;
        p.rfSpectrum[1].status = 0; // no data stays no data
        p.fdr[0].status = 1;
        p.fdr[0].shortTrace[0] = 1.5;
        p.fdr[1].status = 1;
        p.fdr[1].twoTraces = 1;
        p.fdr[1].longTrace[511] = -2.25;
    });
    jobdb::SequenceResults sequence;
    // Record 2 holds data before the copy; reading kNoRecord afterwards shows the copy cleared it.
    sequence.stageAt(3).getRfSpectrum()->set(2, 1, nullptr, 0); // reset before the copy
    ASSERT_TRUE(ManualStageCopy::copy(ManualStageCopy::RfSpectrum, 3, *results, sequence, 0));
    ASSERT_TRUE(ManualStageCopy::copy(ManualStageCopy::Fdr, 1, *results, sequence, 0));
    std::uint8_t flag = 0;
    // The buffer is large enough for a spectrum record plus an FDR record, so either getBytes call
    // fits.
    std::vector<std::uint8_t> buffer(jobdb::ResultsLayout::kSpectrumBytes + jobdb::ResultsLayout::kFdrRecordBytes);
    std::uint8_t* bytes = buffer.data();
    const jobdb::RfSpectrumResultBlock& spectrum = *sequence.stageAt(3).getRfSpectrum();
    spectrum.getBytes(0, &flag, bytes);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(bytes[10], 99);
    spectrum.getBytes(1, &flag, bytes);
    EXPECT_EQ(flag, kNoRecord);
    spectrum.getBytes(2, &flag, bytes);
    EXPECT_EQ(flag, kNoRecord);
    // FDR of stage 1 goes to End of Line.
    const jobdb::FdrResultBlock& fdr = *sequence.getStageEndOfLine()->getFdr();
    fdr.getBytes(0, &flag, bytes);
    EXPECT_EQ(flag, 1);
    double d = 0;
    jobdb::LittleEndian::toDoubles(bytes, 1, &d);
    EXPECT_EQ(d, 1.5);
    fdr.getBytes(1, &flag, bytes);
    // A record with two traces reads flag 3, where a single trace gives 1.
    EXPECT_EQ(flag, 3);
    // The long trace follows the short one, with 8 bytes per double, so sample 511 sits 511·8
    // bytes past kFdrTraceBytes.
    jobdb::LittleEndian::toDoubles(bytes + jobdb::ResultsLayout::kFdrTraceBytes + 511 * 8, 1, &d);
    EXPECT_EQ(d, -2.25);
    fdr.getBytes(2, &flag, bytes);
    EXPECT_EQ(flag, kNoRecord);
}

} // namespace

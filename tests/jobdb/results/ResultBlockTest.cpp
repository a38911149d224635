// The flag rules of every block kind, as one table: {kind, index, value or marker, same or
// different} -> {result, empty, unsaved, who was told}.

#include "ResultsTestSupport.h"

#include "jobdb/SequenceGlobals.h"
#include "jobdb/SequenceResults.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

using namespace jobdb;
using jobdb::test::Watch;

namespace {

// v: 0 = the no-value marker, 1 = value A, 2 = value B.
struct Kind {
    const char* name;
    int stage;
    bool indexed;   // false: RF antenna (one entry per stage)
    bool recordSet; // RF spectrum and FDR: a record write always counts
    std::function<ResultBlock*(SequenceResults&)> block;
    std::function<int(SequenceResults&, int index, int v)> set;
};

std::array<std::uint8_t, ResultsLayout::kSpectrumBytes> spectrumOf(int v) {
    std::array<std::uint8_t, ResultsLayout::kSpectrumBytes> r{};
    r.fill(static_cast<std::uint8_t>(v * 40));
    return r;
}
std::array<std::uint8_t, ResultsLayout::kFdrTraceBytes> traceOf(int v) {
    std::array<std::uint8_t, ResultsLayout::kFdrTraceBytes> r{};
    r.fill(static_cast<std::uint8_t>(v * 30 + 1));
    return r;
}

std::vector<Kind> kinds() {
    const std::uint8_t state[] = {'@', 'A', 'B'};
    return {
        {"DMM pair cell", 3, true, false,
         [](SequenceResults& s) { return s.getStageOpenCircuit()->getDmm(); },
         [=](SequenceResults& s, int i, int v) {
             return s.getStageOpenCircuit()->getDmm()->setPairCell(i, 2, v ? 100 * v : 0, v, state[v], 1);
         }},
        {"DMM wire cell", 0, true, false, [](SequenceResults& s) { return s.getStageOnHook()->getDmm(); },
         [=](SequenceResults& s, int i, int v) {
             return s.getStageOnHook()->getDmm()->setWireCell(i, 1, v ? 7 * v : 0, 0, state[v], 1);
         }},
        {"classify", 2, true, false,
         [](SequenceResults& s) { return s.getStageDisconnected()->getClassify(); },
         [=](SequenceResults& s, int i, int v) {
             return s.getStageDisconnected()->getClassify()->setCell(i, 4, v ? 9 * v : 0, v, state[v], 1);
         }},
        {"audio", 1, true, false, [](SequenceResults& s) { return s.getStageOffHook()->getAudio(); },
         [](SequenceResults& s, int i, int v) {
             return s.getStageOffHook()->getAudio()->set(i, v ? 70000u * v : 65535u, v ? v : -1, 1);
         }},
        {"RF level", 1, true, false, [](SequenceResults& s) { return s.getStageOffHook()->getRfLevel(); },
         [](SequenceResults& s, int i, int v) {
             return s.getStageOffHook()->getRfLevel()->set(i, v ? static_cast<std::uint16_t>(v * 50) : 65535,
                                                           1);
         }},
        {"RF antenna", 4, false, false,
         [](SequenceResults& s) { return s.getStageEndOfLine()->getRfAntenna(); },
         [](SequenceResults& s, int, int v) {
             return s.getStageEndOfLine()->getRfAntenna()->set(v ? 10 * v : 65535, 65535, 1);
         }},
        {"NLJD", 3, true, false, [](SequenceResults& s) { return s.getStageOpenCircuit()->getNljd(); },
         [](SequenceResults& s, int i, int v) {
             // The power byte alone is not a value.
             return s.getStageOpenCircuit()->getNljd()->set(i, 5, 65535, v ? 20 * v : 65535, 1);
         }},
        {"RF spectrum", 0, true, true, [](SequenceResults& s) { return s.getStageOnHook()->getRfSpectrum(); },
         [](SequenceResults& s, int i, int v) {
             const auto rec = spectrumOf(v);
             return s.getStageOnHook()->getRfSpectrum()->set(i, v ? 1 : 255, v ? rec.data() : nullptr, 1);
         }},
        {"FDR", 4, true, true, [](SequenceResults& s) { return s.getStageEndOfLine()->getFdr(); },
         [](SequenceResults& s, int i, int v) {
             const auto a = traceOf(v), b = traceOf(v + 1);
             return s.getStageEndOfLine()->getFdr()->set(i, v ? 3 : 255, v ? a.data() : nullptr,
                                                         v ? b.data() : nullptr, 1);
         }},
    };
}

enum class Before { Fresh, HoldsASaved, HoldsAUnsaved };

struct Case {
    Before before;
    bool validIndex;
    int value; // 0 marker, 1 A, 2 B
    // expectations
    int result; // -1: record kinds give 1, value kinds 0
    int empty;
    int unsaved;
    bool told; // the block's observers (and, with a flag change, the stage's)
};

} // namespace

TEST(ResultBlock, FlagTableOfEveryKind) {
    const std::vector<Case> cases = {
        // A value into a fresh block: non-empty, unsaved, everybody told.
        {Before::Fresh, true, 1, 1, 0, 1, true},
        // An index out of range changes nothing at all.
        {Before::Fresh, false, 1, 0, 1, 0, false},
        {Before::HoldsAUnsaved, false, 2, 0, 0, 1, false},
        // The marker into a fresh block: no data, but the block becomes unsaved.
        {Before::Fresh, true, 0, 1, 1, 1, true},
        // The stored values again right after a save: 1, since the block becomes unsaved.
        {Before::HoldsASaved, true, 1, 1, 0, 1, true},
        // The stored values again while unsaved: nothing changes for the value kinds.
        {Before::HoldsAUnsaved, true, 1, -1, 0, 1, false},
        // A different value.
        {Before::HoldsAUnsaved, true, 2, 1, 0, 1, true},
        // The marker over the last value: the block is empty again, and says so.
        {Before::HoldsAUnsaved, true, 0, 1, 1, 1, true},
    };
    for (const Kind& kind : kinds()) {
        for (const Case& c : cases) {
            if (!kind.indexed && !c.validIndex) continue;
            SCOPED_TRACE(testing::Message() << kind.name << " before=" << static_cast<int>(c.before)
                                            << " valid=" << c.validIndex << " value=" << c.value);
            auto seq = std::make_unique<SequenceResults>();
            ResultBlock* block = kind.block(*seq);
            if (c.before != Before::Fresh) {
                ASSERT_EQ(kind.set(*seq, 5, 1), 1);
                if (c.before == Before::HoldsASaved) block->markSaved();
            }
            Watch blockWatch(*block), stageWatch(seq->stageAt(kind.stage)), seqWatch(*seq);
            const int expected = c.result == -1 ? (kind.recordSet ? 1 : 0) : c.result;
            const int index = c.validIndex ? 5 : 28;
            EXPECT_EQ(kind.set(*seq, index, c.value), expected);
            EXPECT_EQ(block->isEmpty(), c.empty);
            EXPECT_EQ(block->isUnsaved(), c.unsaved);
            const bool told = c.told || (expected == 1 && kind.recordSet);
            EXPECT_EQ(blockWatch.count() > 0, told);
            // A block is told at most once per change, however many steps asked for it.
            EXPECT_LE(blockWatch.count(), 1);
            // The flags roll up: the stage and the sequence agree with the block.
            EXPECT_EQ(seq->stageAt(kind.stage).isEmpty(), c.empty);
            EXPECT_EQ(seq->isUnsaved(), c.unsaved);
            const bool flagsMoved = c.before == Before::Fresh
                                        ? expected == 1
                                        : (c.before == Before::HoldsASaved || c.value == 0) && expected == 1;
            EXPECT_EQ(stageWatch.count() > 0, flagsMoved);
            EXPECT_EQ(seqWatch.count() > 0, flagsMoved);
        }
    }
}

TEST(ResultBlock, GettersOutOfRangeGiveNoValueMarksAndResultZero) {
    auto seq = std::make_unique<SequenceResults>();
    StageResultsDisconnected& st = *seq->getStageDisconnected();
    st.getDmm()->setPairCell(0, 0, 1, 1, 'V', 0);
    std::uint16_t v = 77;
    std::uint8_t r = 77, s = 77;
    for (auto [pair, row] : {std::pair{28, 0}, {0, 5}, {-1, 0}}) {
        v = r = s = 77;
        EXPECT_EQ(st.getDmm()->getPairCell(pair, row, &v, &r, &s), 0);
        EXPECT_EQ(v, 0);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(s, '@');
        EXPECT_EQ(st.getClassify()->getCell(pair, row, &v, &r, &s), 0);
        EXPECT_EQ(s, '@');
    }
    for (auto [wire, row] : {std::pair{8, 0}, {0, 2}}) {
        s = 77;
        EXPECT_EQ(st.getDmm()->getWireCell(wire, row, &v, &r, &s), 0);
        EXPECT_EQ(s, '@');
        EXPECT_EQ(st.getDmm()->setWireCell(wire, row, 1, 1, 'V', 1), 0);
    }
    std::uint32_t level = 1;
    std::int32_t corr = 1;
    EXPECT_EQ(st.getAudio()->get(28, &level, &corr), 0);
    EXPECT_EQ(level, 65535u);
    EXPECT_EQ(corr, -1);
    std::uint16_t lv = 1;
    EXPECT_EQ(st.getRfLevel()->get(28, &lv), 0);
    EXPECT_EQ(lv, 65535);
    std::uint8_t flag = 1;
    EXPECT_EQ(st.getRfSpectrum()->get(28, &flag, nullptr), 0);
    EXPECT_EQ(flag, 255);
    flag = 1;
    EXPECT_EQ(st.getFdr()->get(28, &flag, nullptr), 0);
    EXPECT_EQ(flag, 255);
    EXPECT_EQ(st.getClassify()->setCell(0, 5, 1, 1, 'V', 1), 0);
    // Only the one cell set above holds a value.
    EXPECT_EQ(st.getClassify()->isEmpty(), 1);
    EXPECT_EQ(st.getAudio()->isUnsaved(), 0);
}

TEST(ResultBlock, ResetDataKeepsFlagsAndClearRestoresThem) {
    auto seq = std::make_unique<SequenceResults>();
    StageResultsOpenCircuit& st = *seq->getStageOpenCircuit();
    const auto trace = traceOf(2);
    const auto spectrum = spectrumOf(3);
    st.getFdr()->set(1, 1, trace.data(), nullptr, 0);
    st.getRfSpectrum()->set(1, 1, spectrum.data(), 0);
    st.getNljd()->set(1, 9, 100, 200, 0);
    st.getDmm()->setPairCell(1, 0, 5, 1, 'V', 0);
    seq->resetData();
    for (ResultBlock* b :
         {static_cast<ResultBlock*>(st.getFdr()), static_cast<ResultBlock*>(st.getRfSpectrum()),
          static_cast<ResultBlock*>(st.getNljd()), static_cast<ResultBlock*>(st.getDmm())}) {
        EXPECT_EQ(b->isEmpty(), 0);
        EXPECT_EQ(b->isUnsaved(), 1);
        EXPECT_EQ(b->holdsNoValueLocked(), true);
    }
    // FDR keeps its traces behind flag 255; RF spectrum zeroes its records; NLJD keeps the power.
    std::uint8_t flag = 0;
    FdrResultBlock::Record fdr{};
    st.getFdr()->get(1, &flag, &fdr);
    EXPECT_EQ(flag, 255);
    EXPECT_EQ(fdr[0], trace[0]);
    RfSpectrumResultBlock::Record rec{};
    st.getRfSpectrum()->get(1, &flag, &rec);
    EXPECT_EQ(flag, 255);
    EXPECT_EQ(rec[100], 0);
    std::uint8_t power = 0;
    std::uint16_t second = 0, third = 0;
    st.getNljd()->get(1, &power, &second, &third);
    EXPECT_EQ(power, 9);
    EXPECT_EQ(second, 65535);

    Watch dmmDisplay(DmmDataChanged), stageWatch(st), blockWatch(*st.getDmm());
    EXPECT_EQ(st.clear(1), 1);
    EXPECT_EQ(st.isEmpty(), 1);
    EXPECT_EQ(st.isUnsaved(), 0);
    EXPECT_EQ(st.getDmm()->isEmpty(), 1);
    EXPECT_EQ(blockWatch.count(), 1);
    EXPECT_EQ(stageWatch.count(), 1);
    EXPECT_EQ(dmmDisplay.count(), 1);
    // A second clear changes nothing and tells nobody.
    EXPECT_EQ(st.clear(1), 0);
    EXPECT_EQ(dmmDisplay.count(), 1);
    EXPECT_EQ(stageWatch.count(), 1);
}

TEST(ResultBlock, SpectrumFlag255WithoutRecordKeepsTheBytes) {
    auto seq = std::make_unique<SequenceResults>();
    RfSpectrumResultBlock& b = *seq->getStageOnHook()->getRfSpectrum();
    const auto rec = spectrumOf(2);
    b.set(3, 1, rec.data(), 0);
    EXPECT_EQ(b.set(3, 255, nullptr, 0), 1);
    EXPECT_EQ(b.isEmpty(), 1);
    std::uint8_t flag = 0;
    RfSpectrumResultBlock::Record out{};
    EXPECT_EQ(b.get(3, &flag, &out), 1);
    EXPECT_EQ(flag, 255);
    EXPECT_EQ(out, rec);
}

TEST(ResultBlock, FdrTracesGoIntoTheirHalves) {
    auto seq = std::make_unique<SequenceResults>();
    FdrResultBlock& b = *seq->getStageDisconnected()->getFdr();
    const auto a = traceOf(1), c = traceOf(4);
    b.set(27, 3, a.data(), c.data(), 0);
    b.set(27, 1, nullptr, nullptr, 0); // a flag change keeps both halves
    std::uint8_t flag = 0;
    FdrResultBlock::Record rec{};
    b.get(27, &flag, &rec);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(rec[0], a[0]);
    EXPECT_EQ(rec[4095], a[4095]);
    EXPECT_EQ(rec[4096], c[0]);
    EXPECT_EQ(rec[8191], c[4095]);
}

TEST(ResultBlock, ObserverMayReadTheBlockFromItsUpdate) {
    // Notifications go out after the lock is released: a direct observer that reads the block from
    // update() must not deadlock.
    auto seq = std::make_unique<SequenceResults>();
    AudioResultBlock& b = *seq->getStageOffHook()->getAudio();
    Watch w(b);
    std::uint32_t seen = 0;
    w.counter.onUpdate = [&] { b.get(0, &seen, nullptr); };
    EXPECT_EQ(b.set(0, 42, 1, 1), 1);
    EXPECT_EQ(seen, 42u);
}

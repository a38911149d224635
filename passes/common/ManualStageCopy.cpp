/*
 * Copies one test kind of the manual results' live set into a chosen stage of a sequence. copy()
 * maps the kind and the chosen stage to a target stage and takes a private copy of the live parts
 * inside results.read(). It then hands that copy to the kind's routine, which converts each pair's
 * status and values into that stage's block format. A kind without a rule returns false before
 * anything is read.
 */
#include "passes/common/ManualStageCopy.h"

#include "core/wires/WireMap.h"
#include "jobdb/FdrResultBlock.h"
#include "jobdb/LittleEndian.h"
#include "jobdb/NljdResultBlock.h"
#include "jobdb/ResultsLayout.h"

#include <memory>
#include <vector>

namespace {

using jobdb::ManualResults;
using jobdb::ResultsLayout::kNoLevel;
using jobdb::ResultsLayout::kNoRecord;

constexpr std::uint8_t kHighestRfLevel = 128;
constexpr std::uint8_t kOneTrace = 1;
constexpr std::uint8_t kTwoTraces = 3;

// A shared copy of the manual results' live set: the records are large, so the lock is held only for
// the copy and the stage is written afterwards.
std::unique_ptr<ManualResults::Parts> liveParts(const ManualResults& results) {
    auto parts = std::make_unique<ManualResults::Parts>();
    results.read(ManualResults::Live, [&parts](const ManualResults::Parts& p) { *parts = p; });
    return parts;
}

void copyNljd(const ManualResults::Parts& p, jobdb::StageResults& stage, std::uint8_t power) {
    auto* block = dynamic_cast<jobdb::NljdResultBlock*>(stage.block(jobdb::TestFamily::Nljd));
    // A stage whose NLJD block is missing or of another type is left untouched, yet copy() still
    // returns true.
    if (block == nullptr) return;
    for (int pair = 0; pair < ManualResults::kPairs; ++pair) {
        const ManualResults::NljdCell& c = p.nljd[static_cast<std::size_t>(pair)];
        // A harmonic whose status is zero is written as kNoLevel instead of its value.
        const std::uint16_t second = c.second.status != 0 ? c.second.value : kNoLevel;
        const std::uint16_t third = c.third.status != 0 ? c.third.value : kNoLevel;
        block->set(pair, power, second, third, 1);
    }
}

void copyRfSpectrum(const ManualResults::Parts& p, jobdb::StageResults& stage) {
    jobdb::RfSpectrumResultBlock& block = *stage.getRfSpectrum();
    block.clear(1);
    for (int pair = 0; pair < ManualResults::kPairs; ++pair) {
        const ManualResults::RfSpectrumRecord& r = p.rfSpectrum[static_cast<std::size_t>(pair)];
        // Every pair is written; a pair whose status is zero gets kNoRecord as its flag.
        block.set(pair, r.status != 0 ? 1 : kNoRecord, r.spectrum.data(), 1);
    }
}

void copyRfLevel(const ManualResults::Parts& p, jobdb::StageResults& stage) {
    for (int pair = 0; pair < ManualResults::kPairs; ++pair) {
        const ManualResults::RfLevelCell& c = p.rfLevel[static_cast<std::size_t>(pair)];
        // Three cases: an absent level gives kNoLevel, a level above 128 gives 0, and anything
        // else keeps its value; for example 200 becomes 0 and 128 stays 128.
        const std::uint16_t level = c.present == 0 ? kNoLevel : c.level > kHighestRfLevel ? 0 : c.level;
        stage.getRfLevel()->set(pair, level, 1);
    }
}

void copyFdr(const ManualResults::Parts& p, jobdb::StageResults& stage) {
    auto* block = dynamic_cast<jobdb::FdrResultBlock*>(stage.block(jobdb::TestFamily::Fdr));
    if (block == nullptr) return;
    // Both buffers are reused for every pair; the second one is filled only for two-trace records.
    std::vector<std::uint8_t> first(jobdb::ResultsLayout::kFdrTraceBytes);
    std::vector<std::uint8_t> second(jobdb::ResultsLayout::kFdrTraceBytes);
    for (int pair = 0; pair < ManualResults::kPairs; ++pair) {
        const ManualResults::FdrRecord& r = p.fdr[static_cast<std::size_t>(pair)];
        // Pairs without a trace are skipped, so the FDR data already in the stage for them is
        // kept.
        if (r.status == 0) continue;
        jobdb::LittleEndian::fromDoubles(r.shortTrace.data(), r.shortTrace.size(), first.data());
        if (r.twoTraces != 0) {
            jobdb::LittleEndian::fromDoubles(r.longTrace.data(), r.longTrace.size(), second.data());
            block->set(pair, kTwoTraces, first.data(), second.data(), 1);
        } else {
            block->set(pair, kOneTrace, first.data(), nullptr, 1);
        }
    }
}

void copyDmm(const ManualResults::Parts& p, jobdb::SequenceResults& sequence, jobdb::StageResults& stage) {
    jobdb::DmmResultBlock& block = *stage.getDmm();
    for (int pair = 0; pair < ManualResults::kPairs; ++pair)
        for (int row = 0; row < 5; ++row) {
            const ManualResults::DmmGroup& g = p.dmm.pairs[static_cast<std::size_t>(pair)][static_cast<std::size_t>(row)];
            block.setPairCell(pair, row, g.value, g.range, g.status, 1);
        }
    for (int wire = 1; wire <= ManualResults::kWires; ++wire) {
        int position = 0;
        // Wires without a natural position are skipped; the others are stored at their natural
        // position, not at their wire number.
        if (!WireMap::naturalPositionOfWire(wire, &position)) continue;
        for (int row = 0; row < 2; ++row) {
            const ManualResults::DmmGroup& g = p.dmm.wires[static_cast<std::size_t>(wire - 1)][static_cast<std::size_t>(row)];
            block.setWireCell(position, row, g.value, g.range, g.status, 1);
        }
    }
    // Among the kinds, only the DMM copy notifies here, and only when the sequence has a DMM
    // display.
    if (Observable* display = sequence.dmmDisplay()) display->notify(0);
}

void copyAudio(const ManualResults::Parts& p, jobdb::StageResults& stage) {
    for (int pair = 0; pair < ManualResults::kPairs; ++pair) {
        const ManualResults::AudioCell& c = p.audio.pairs[static_cast<std::size_t>(pair)];
        // Only bit 0 of the status marks a level; without it the pair gets kNoLevel and
        // kNoCorrelation.
        if ((c.status & 1) == 0)
            stage.getAudio()->set(pair, kNoLevel, jobdb::ResultsLayout::kNoCorrelation, 1);
        else
            stage.getAudio()->set(pair, c.level, 0, 1);
    }
}

} // namespace

int ManualStageCopy::targetStage(int kind, int stage) {
    switch (kind) {
    case Nljd:
        // NLJD ignores the chosen stage.
        return 3;
    case Fdr:
        // FDR keeps stage 2 or 3, and any other choice, -1 included, goes to 4; for example 0
        // becomes 4.
        return stage == 2 || stage == 3 ? stage : 4;
    case RfSpectrum:
    case RfLevel:
    case Dmm:
    case Audio:
        // These kinds keep stages 0 to 3 and send any other choice to 4.
        return stage >= 0 && stage <= 3 ? stage : 4;
    default:
        return -1;
    }
}

bool ManualStageCopy::copy(int kind, int stage, const ManualResults& results, jobdb::SequenceResults& sequence,
                           std::uint8_t nljdPower) {
    const int into = targetStage(kind, stage);
    // Checked before the live copy is made, so an unknown kind takes no lock.
    if (into < 0) return false;
    const auto parts = liveParts(results);
    jobdb::StageResults& target = sequence.stageAt(into);
    switch (kind) {
    case Nljd:
        copyNljd(*parts, target, nljdPower);
        break;
    case RfSpectrum:
        copyRfSpectrum(*parts, target);
        break;
    case RfLevel:
        copyRfLevel(*parts, target);
        break;
    case Fdr:
        copyFdr(*parts, target);
        break;
    case Dmm:
        copyDmm(*parts, sequence, target);
        break;
    case Audio:
        copyAudio(*parts, target);
        break;
    default:
        return false;
    }
    return true;
}

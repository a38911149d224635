/*
 * Gives the DMM results model two sequence stages' DMM blocks, converted into the manual results'
 * part shape. copy() fills the live side from the chosen stage of the live sequence, and the
 * reference side from the compare stage of either the live or the reference sequence.
 */
#include "passes/dmm/SeqDmmSource.h"

#include "passes/dmm/DmmResultCell.h"

SeqDmmSource::SeqDmmSource(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference)
    : live_(live), reference_(reference) {}

void SeqDmmSource::copyStage(const jobdb::SequenceResults& sequence, int stage,
                             jobdb::ManualResults::DmmPart& part) {
    // Cleared first, so a stage outside 0 to 4 yields an empty part.
    part = {};
    if (stage < 0 || stage > 4) return;
    const jobdb::DmmResultBlock& block = *sequence.stageAt(stage).getDmm();
    for (int pair = 0; pair < jobdb::ManualResults::kPairs; ++pair)
        for (int row = 0; row < 4; ++row) {
            jobdb::ResultCell c;
            block.getPairCell(pair, row, &c.value, &c.range, &c.state);
            // Block row r is read as the function the table names for row r, which is also the row
            // that write puts it in.
            const DmmFunction f = dmm::functionAtRow(false, row);
            DmmResultCell::write(part, DmmList::Pairs, pair, DmmResultCell::fromResultCell(c, f));
        }
    for (int wire = 0; wire < jobdb::ManualResults::kWires; ++wire)
        for (int row = 0; row < 2; ++row) {
            jobdb::ResultCell c;
            block.getWireCell(wire, row, &c.value, &c.range, &c.state);
            const DmmFunction f = dmm::functionAtRow(true, row);
            DmmResultCell::write(part, DmmList::Currents, wire, DmmResultCell::fromResultCell(c, f));
        }
}

void SeqDmmSource::copy(jobdb::ManualResults::DmmPart& live, jobdb::ManualResults::DmmPart& reference) const {
    copyStage(live_, choice_.stage, live);
    // A compare stage outside 0 to 3 falls back to stage 4; for example, -1 selects stage 4.
    const int compareStage = choice_.compareStage >= 0 && choice_.compareStage <= 3 ? choice_.compareStage : 4;
    copyStage(choice_.compareLive ? live_ : reference_, compareStage, reference);
}

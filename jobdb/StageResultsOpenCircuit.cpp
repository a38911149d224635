/*
 * The Open Circuit stage, number 3: the five common blocks, then FDR and NLJD appended in that
 * order; copyAllTo copies every block by family while holding both stages' locks.
 */
#include "jobdb/StageResultsOpenCircuit.h"

#include "jobdb/DualLock.h"

namespace jobdb {

StageResultsOpenCircuit::StageResultsOpenCircuit(SequenceResults* owner)
    : StageResults(3, owner), fdr_(3, owner), nljd_(3, owner) {
    addBlock(&fdr_, TestFamily::Fdr);
    addBlock(&nljd_, TestFamily::Nljd);
}

void StageResultsOpenCircuit::copyAllTo(StageResultsOpenCircuit& other) const {
    if (&other == this) return;
    DualLock lock(mutex(), other.mutex());
    copyAllLocked(other);
}

} // namespace jobdb

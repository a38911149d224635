/*
 * The Disconnected stage, number 2: the base constructor registers the five common blocks, then
 * FDR and classify are appended, and copyAllTo copies all of them by family while holding both
 * stages' locks.
 */
#include "jobdb/StageResultsDisconnected.h"

#include "jobdb/DualLock.h"

namespace jobdb {

StageResultsDisconnected::StageResultsDisconnected(SequenceResults* owner)
    : StageResults(2, owner), fdr_(2, owner), classify_(2, owner) {
    addBlock(&fdr_, TestFamily::Fdr);
    addBlock(&classify_, TestFamily::Classify);
}

void StageResultsDisconnected::copyAllTo(StageResultsDisconnected& other) const {
    if (&other == this) return;
    DualLock lock(mutex(), other.mutex());
    copyAllLocked(other);
}

} // namespace jobdb

/*
 * The End of Line stage, number 4: the five common blocks with an FDR block appended last;
 * copyAllTo copies every block by family while holding both stages' locks.
 */
#include "jobdb/StageResultsEndOfLine.h"

#include "jobdb/DualLock.h"

namespace jobdb {

StageResultsEndOfLine::StageResultsEndOfLine(SequenceResults* owner)
    : StageResults(4, owner), fdr_(4, owner) {
    addBlock(&fdr_, TestFamily::Fdr);
}

void StageResultsEndOfLine::copyAllTo(StageResultsEndOfLine& other) const {
    if (&other == this) return;
    DualLock lock(mutex(), other.mutex());
    copyAllLocked(other);
}

} // namespace jobdb

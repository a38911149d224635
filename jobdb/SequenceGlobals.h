#pragma once
// The process-wide sequence results and the plain notifications around them.

#include "core/model/Observable.h"
#include "jobdb/SequenceResults.h"

namespace jobdb {

// The sequence the sequence screens fill and the job saves; the one shown for comparison.
extern SequenceResults LiveSequence;
extern SequenceResults ReferenceSequence;
// Told after sequence data changed (observers use event 56).
extern Observable SequenceDataChanged;
// The sequence DMM display: told after DMM sequence data changed (observers use event 58).
extern Observable DmmDataChanged;

} // namespace jobdb

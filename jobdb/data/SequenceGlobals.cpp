#include "jobdb/data/SequenceGlobals.h"

namespace jobdb {

// The notifications first: the sequences' blocks refer to DmmDataChanged.
Observable SequenceDataChanged;
Observable DmmDataChanged;
SequenceResults LiveSequence;
SequenceResults ReferenceSequence;

} // namespace jobdb

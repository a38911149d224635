#include "jobdb/SequenceGlobals.h"

#include "jobdb/JobDatabase.h"

namespace jobdb {

// The notifications first: the sequences' blocks refer to DmmDataChanged.
Observable SequenceDataChanged;
Observable DmmDataChanged;
SequenceResults LiveSequence;
SequenceResults ReferenceSequence;

namespace {

// Closing a job forgets the live sequence: a new identity and no data, observers told.
const bool kResetInstalled = [] {
    JobDatabase::setLiveSequenceReset([] {
        LiveSequence.resetIdentity();
        LiveSequence.clear(1);
    });
    return true;
}();

} // namespace

} // namespace jobdb

// A job file as it comes from a card, damaged in any way: opened as a job (version and tree), its
// note, runs and sequences listed, and each listed one loaded. Nothing may crash, hang or read
// outside what SQLite hands back.

#include "fuzz/FuzzDevice.h"

#include "jobdb/JobDatabase.h"
#include "jobdb/ListManualRunsOp.h"
#include "jobdb/ListSequencesOp.h"
#include "jobdb/LoadJobNoteOp.h"
#include "jobdb/LoadManualRunOp.h"
#include "jobdb/LoadSequenceOp.h"
#include "jobdb/ManualResults.h"
#include "jobdb/SequenceResults.h"

#include <cstdint>

namespace {

constexpr std::size_t kLoadsPerList = 4;

void listAndLoad(sqlite3* db) {
    std::string note;
    jobdb::LoadJobNoteOp(note).run(db, 0);
    using Test = jobdb::ManualResults::Test;
    for (Test test : {Test::Audio, Test::Dmm, Test::Fdr, Test::Nljd, Test::RfLevel, Test::RfSpectrum}) {
        jobdb::RunHeaderArray runs;
        if (!jobdb::ListManualRunsOp(test, runs).run(db, 0)) continue;
        for (std::size_t i = 0; i < runs.size() && i < kLoadsPerList; ++i)
            jobdb::LoadManualRunOp(test, runs[i].rowId).run(db, 0);
    }
    static jobdb::SequenceResults store;
    jobdb::SequenceRowArray sequences;
    if (jobdb::ListSequencesOp(sequences, store).run(db, 0))
        for (std::size_t i = 0; i < sequences.size() && i < kLoadsPerList; ++i)
            jobdb::LoadSequenceOp(sequences[i].rowId, store).run(db, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdevice::writeFile("CF/fuzz.VRN", data, size);
    jobdb::JobDatabase& job = jobdb::JobDatabase::instance();
    if (job.open("\\CF\\fuzz.VRN", 0, 0)) listAndLoad(job.getHandle());
    job.close();
    return 0;
}

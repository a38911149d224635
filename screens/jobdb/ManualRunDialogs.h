#pragma once
// What a manual test screen does to let the operator name a new run (Save Data) or pick a stored one
// (Retrieve Data): check that a job is open, list the test's runs in the job, show the test's dialog
// modally through the main window, and read the answer. ManualRunStore then stores or loads the run and
// chooses the texts shown for each outcome. UI thread only.
//
//     const auto out = ManualRunDialogs::saveRun(jobdb::ManualResults::Test::Dmm, this);
//     if (out.result == ManualRunDialogs::Result::Chosen) ... ManualRunStore does the rest.

#include "jobdb/ManualResults.h"

#include <cstdint>
#include <string>

namespace plat {
class Window;
}

class ManualRunDialogs {
public:
    enum class Result {
        NoJob,      // no job is open; nothing was shown
        ListFailed, // the runs could not be listed; error says why; nothing was shown
        NoRuns,     // retrieveRun only: the job holds no run of the test; nothing was shown
        Cancelled,  // the operator cancelled the dialog (runs deleted meanwhile stay deleted)
        Chosen,     // rowId (retrieveRun) or name (saveRun) holds the answer
    };
    struct Outcome {
        Result result = Result::Cancelled;
        std::string error;      // ListFailed: the database's message
        std::int64_t rowId = 0; // retrieveRun, Chosen: the run picked (never 0)
        std::string name;       // saveRun, Chosen: the name typed, without leading or trailing blanks
    };

    static Outcome saveRun(jobdb::ManualResults::Test test, plat::Window* parent);
    static Outcome retrieveRun(jobdb::ManualResults::Test test, plat::Window* parent);
};

#pragma once
// Save and recall of one manual test's results in the open job, through the test's Save Data and
// Retrieve Data dialogs (ManualRunDialogs). Each returns the text the operator must see (empty when
// there is nothing to say). A failed save or load says what failed and loses nothing: a recall
// clears the test's live results first and puts them back when the load fails. UI thread only.
//
//     const std::string failure = ManualRunStore(jobdb::ManualResults::Test::Dmm).save(*this);

#include "jobdb/ManualResults.h"

#include <string>

namespace plat {
class Window;
}

class ManualRunStore {
public:
    explicit ManualRunStore(jobdb::ManualResults::Test test,
                            jobdb::ManualResults& store = jobdb::ManualResults::global())
        : test_(test), store_(store) {}

    std::string save(plat::Window& parent) const;
    // Into the live results; recallToReference swaps around it.
    std::string recall(plat::Window& parent) const;

private:
    jobdb::ManualResults::Test test_;
    jobdb::ManualResults& store_;
};

#pragma once
// Save and recall of the manual DMM results in the open job, through the Save Data and Retrieve Data
// dialogs. Each returns the text the operator must see (empty when there is nothing to say). A failed
// save or load says what failed and loses nothing: a recall clears the live DMM results first and puts
// them back when the load fails.

#include <string>

namespace plat {
class Window;
}

class DmmRunStore {
public:
    static std::string save(plat::Window& parent);
    // Into the live results; recallToReference swaps around it.
    static std::string recall(plat::Window& parent);
};

#pragma once
// The Save Data dialog of one manual test: its Retrieve Data dialog asking for a new name instead of a
// stored run.

#include <string>

template <typename Retrieve> class DlgSaveRunData : public Retrieve {
public:
    using Retrieve::Retrieve;

    int mustExist() const override { return 0; }
    std::string getTitle() const override { return "Save Data"; }
};

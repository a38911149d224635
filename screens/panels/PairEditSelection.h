#pragma once
// The Define Connection panel's choices, kept for as long as the program runs: the chosen first and
// second wire of a new balanced pair (0 = none; events 26 and 27) and the chosen balanced row (1..4,
// 0 = none; event 28).

#include "core/model/ObservableValues.h"

struct PairEditSelection {
    static PairEditSelection& instance();

    ObservableByte wireA;
    ObservableByte wireB;
    ObservableByte row;

    // All three back to none, observers told.
    void clear();
};

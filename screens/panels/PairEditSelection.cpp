/*
 * instance() creates the single selection on first use; clear() sets all three values to zero.
 */
#include "screens/panels/PairEditSelection.h"

PairEditSelection& PairEditSelection::instance() {
    static PairEditSelection selection;
    return selection;
}

void PairEditSelection::clear() {
    wireA.set(0, 1);
    wireB.set(0, 1);
    row.set(0, 1);
}

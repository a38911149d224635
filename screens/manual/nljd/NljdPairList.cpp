/*
 * Leaves each cell's painting to the screen's painter; without a painter the cell stays as the
 * grid list leaves it.
 */
#include "screens/manual/nljd/NljdPairList.h"

void NljdPairList::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) {
    if (painter_) painter_(dc, cell, row, column);
}

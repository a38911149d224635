/*
 * Sizes the list's three columns and hands painting and Detect touches to the callbacks the screen
 * sets.
 */
#include "screens/sequence/audio/SeqAudioList.h"

int SeqAudioList::columnWidth(int column, int totalWidth) const {
    const int fifths = totalWidth / 5;
    // Detect takes the remainder: for 103 pixels, fifths is 20, Analog and Digital get 40 each and
    // Detect gets 23.
    return column == kDetect ? totalWidth - 4 * fifths : 2 * fifths;
}

void SeqAudioList::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) {
    if (painter_) painter_(dc, cell, row, column);
}

void SeqAudioList::onCellClicked(int row, int column) {
    if (column == kDetect && touch_) touch_(row);
}

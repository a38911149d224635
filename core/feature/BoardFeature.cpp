/*
 * Binds a feature to one board of a link: listen() emplaces the reply registration, and
 * stopListening() or the destructor resets it.
 */
#include "core/feature/BoardFeature.h"

BoardFeature::BoardFeature(FramedComm& link, int board) : link_(link), board_(board) {}

BoardFeature::~BoardFeature() {
    stopListening();
}

void BoardFeature::listen(std::initializer_list<std::uint8_t> codes) {
    registration_.emplace(link_, board_, *this, codes);
}

void BoardFeature::stopListening() {
    registration_.reset();
}

bool BoardFeature::sendCommand(std::uint8_t command, const std::vector<std::uint8_t>& data) const {
    // An empty payload goes out as a null pointer with size 0.
    return link_.sendToBoard(board_, command, data.size(), data.empty() ? nullptr : data.data());
}

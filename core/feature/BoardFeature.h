#pragma once
// Base of every board feature: a result object (its waiters and observers) whose parser takes the
// feature's reply codes from one board of a link through a ReplyRegistration, and its requests as
// BoardRequests to that board. Everything the feature works with besides its link (the wire-pair
// selection, the FDR model, ...) is handed to its constructor.
//
// A feature calls listen() once it is complete (last in its constructor) and stopListening() first in
// its destructor, so no parse runs while its members are made or destroyed. A feature whose replies
// are an echoed set-up lets its EchoedSetup member register instead.

#include "core/comm/FramedComm.h"
#include "core/comm/ReplyParser.h"
#include "core/feature/BoardRequest.h"
#include "core/feature/BoardResult.h"
#include "core/feature/ReplyRegistration.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

class BoardFeature : public BoardResult, public ReplyParser {
public:
    BoardFeature(FramedComm& link, int board);
    ~BoardFeature() override;
    BoardFeature(const BoardFeature&) = delete;
    BoardFeature& operator=(const BoardFeature&) = delete;

    FramedComm& link() const { return link_; }
    int board() const { return board_; }

    // A frame to the feature's board; false when it did not go out.
    bool sendCommand(std::uint8_t command, const std::vector<std::uint8_t>& data) const;

protected:
    // Registers the parser for these reply codes of the board.
    void listen(std::initializer_list<std::uint8_t> codes);
    // A request to the feature's board; run(*this, ...) attaches, executes and detaches.
    BoardRequest makeRequest(std::uint8_t command, std::vector<std::uint8_t> data = {},
                             BoardRequest::Match match = {}) const {
        return BoardRequest(link_, board_, command, std::move(data), std::move(match));
    }
    // Stops taking replies; derived features call it first in their destructors, so no parse runs
    // while their members are destroyed.
    void stopListening();

private:
    FramedComm& link_;
    const int board_;
    std::optional<ReplyRegistration> registration_;
};

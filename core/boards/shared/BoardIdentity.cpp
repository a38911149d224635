/*
 * Routes one board's text replies into three texts, by the program character and, for the extra-id
 * text, by board and pending state. Each query runs through the text model it fills.
 */
#include "core/boards/shared/BoardIdentity.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SmcComm.h"

namespace {

// Only Pbx selects the PBX board's index; Smc and Analog both take the analog board's index.
int boardIndexOf(BoardIdentity::Board board) {
    return board == BoardIdentity::Board::Pbx ? AnalogPbxComm::kPbxBoard : AnalogPbxComm::kAnalogBoard;
}

} // namespace

// Only non-PBX extra-id texts get the pending flag. The application and boot-loader requests send
// byte 1 and byte 0.
BoardIdentity::BoardIdentity(FramedComm& link, Board board)
    : BoardFeature(link, boardIndexOf(board)), board_(board), application_(link, this->board(), {1}),
      bootLoader_(link, this->board(), {0}),
      extra_(link, this->board(), {}, board == Board::Pbx ? nullptr : &pending_) {
    listen({0, 1});
}

BoardIdentity::~BoardIdentity() {
    stopListening();
}

char BoardIdentity::programOf(const std::uint8_t* data, std::size_t length) {
    if (length <= kProgramIndex) return 0;
    const char c = static_cast<char>(data[kProgramIndex]);
    return (c == 'A' || c == 'B') ? c : 0;
}

int BoardIdentity::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    // Codes above 1, lengths outside the text model's bounds and missing data are not taken.
    if (code > 1 || length < BoardTextModel::kMinLength || length > BoardTextModel::kMaxLength || !data)
        return 0;
    switch (programOf(data, length)) {
    case 'A':
        application_.store(data, length);
        break;
    case 'B':
        bootLoader_.store(data, length);
        break;
    default:
        break;
    }
    if (board_ == Board::Pbx) {
        extra_.store(data, length);
    } else {
        std::uint32_t expected = 1;
        // Clearing the flag in the same step as the test lets only the first reply while it is 1
        // reach the extra-id text.
        if (pending_.compare_exchange_strong(expected, 0)) extra_.store(data, length);
    }
    return 1;
}

int BoardIdentity::queryId(std::string& text, std::uint32_t count, plat::Event* cancel,
                           RequestOutcome* outcome) {
    const int result = extra_.request(count, cancel, BoardTextModel::kTimeoutMs, outcome);
    // The text is copied out only when the request succeeded; on failure the caller's string is
    // left untouched.
    if (result) extra_.get(text);
    return result;
}

int BoardIdentity::queryApplicationText(std::uint32_t count, plat::Event* cancel, RequestOutcome* outcome) {
    return application_.request(count, cancel, BoardTextModel::kTimeoutMs, outcome);
}

int BoardIdentity::queryBootLoaderText(std::uint32_t count, plat::Event* cancel, RequestOutcome* outcome) {
    return bootLoader_.request(count, cancel, BoardTextModel::kTimeoutMs, outcome);
}

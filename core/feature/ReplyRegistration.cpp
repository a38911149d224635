/*
 * Enters the parser for each code in the board's reply table, and removes it by parser when
 * destroyed.
 */
#include "core/feature/ReplyRegistration.h"

#include "core/comm/FramedComm.h"

ReplyRegistration::ReplyRegistration(FramedComm& link, int board, ReplyParser& parser,
                                     std::initializer_list<std::uint8_t> codes)
    : link_(link), board_(board), parser_(parser) {
    for (std::uint8_t code : codes)
        link_.replies(board_).set(code, &parser_);
}

ReplyRegistration::~ReplyRegistration() {
    link_.removeParser(board_, &parser_);
}

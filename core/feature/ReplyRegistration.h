#pragma once
// A feature's parser entered in its board's reply table for its codes, and taken out again (waiting for
// a parse in progress) when the feature goes. Declare it as the feature's last member, so it is made
// once the feature is complete and removed before anything else of it is destroyed.

#include <cstdint>
#include <initializer_list>

class FramedComm;
class ReplyParser;

class ReplyRegistration {
public:
    ReplyRegistration(FramedComm& link, int board, ReplyParser& parser,
                      std::initializer_list<std::uint8_t> codes);
    ~ReplyRegistration();
    ReplyRegistration(const ReplyRegistration&) = delete;
    ReplyRegistration& operator=(const ReplyRegistration&) = delete;

private:
    FramedComm& link_;
    const int board_;
    ReplyParser& parser_;
};

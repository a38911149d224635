#pragma once
// Which of the DMM's requests a reply answers. Replies carry no sequence number, but the board answers
// its frames one by one in the order they came, and a reply lost on a garbled line is simply gone. So a
// reply answers the oldest request still unanswered that it can answer (the same command, the function
// it had to echo, the relays of its pair), and every request before that one lost its reply. A request
// whose reply is overdue (older than the time a reply takes) is taken as lost by the replies that come
// in time, so the lost replies of a garbled line never shift the later ones onto earlier requests; but
// a reply that answers no request in time may still answer an overdue one (a reply held up on the line
// behind garbled bytes). Each request carries the measurement loop it was sent for, so a reply of one
// measurement that arrives after the next began is known as the earlier one's, whatever it reports.
//
// Requests are noted on the sending threads, before their frames go out; replies are matched on the
// link's reader thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

class DmmRequestLog {
public:
    struct Request {
        std::uint8_t command = 0;      // 28 or 29
        std::uint16_t asked = 0;       // what the reply must echo: the DMM's asked function byte
        std::uint8_t relayPrimary = 0; // the relays the reply must report
        std::uint8_t relaySecondary = 0;
        std::uint32_t measurement = 0; // the measurement loop's number, 0 outside a loop
        std::uint32_t sentAt = 0;      // the link's tick
    };
    // The requests remembered, the newest; older ones are forgotten, answered or not.
    static constexpr std::size_t kRemembered = 64;

    // replyWithinMs: the time a reply takes at most on a line that holds nothing up.
    explicit DmmRequestLog(std::uint32_t replyWithinMs) : replyWithinMs_(replyWithinMs) {}

    void sent(const Request& request);
    // The request a reply that came at `now` answers (`answers` tells which it can answer): the oldest
    // unanswered one in time, else the oldest unanswered overdue one; it and the unanswered ones before
    // it are answered from now on. None when the reply answers no request remembered (garbled, or not
    // asked for).
    std::optional<Request> answered(std::uint32_t now, const std::function<bool(const Request&)>& answers);

private:
    struct Entry {
        Request request;
        bool answered = false;
    };

    const std::uint32_t replyWithinMs_;
    std::mutex mutex_;
    std::deque<Entry> sent_; // oldest first
};

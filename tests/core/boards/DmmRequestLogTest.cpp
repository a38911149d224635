// Which request a DMM reply answers: the replies come in the order of the requests, some are lost, and a
// request unanswered past a reply's time gives way to newer ones that the reply can answer.
#include "core/boards/analog/DmmRequestLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Request = DmmRequestLog::Request;

// A poll of measurement `m` on relays (p, s), sent at `at`.
Request poll(std::uint32_t m, std::uint8_t p, std::uint8_t s, std::uint32_t at) {
    return {29, 0x183, p, s, m, at};
}

// A reply of relays (p, s): it can answer the requests on those relays.
auto onRelays(std::uint8_t p, std::uint8_t s) {
    return [p, s](const Request& r) { return r.relayPrimary == p && r.relaySecondary == s; };
}

} // namespace

TEST(DmmRequestLog, AReplyAnswersTheOldestRequestItCanAnswerInTimeElseAnOverdueOne) {
    const struct {
        const char* what;
        std::vector<Request> sent;
        std::uint32_t now;         // when the reply comes
        std::uint8_t p, s;         // its relays
        std::uint32_t measurement; // of the request it answers; 0: none
    } cases[] = {
        {"the oldest of two alike in time", {poll(1, 4, 5, 0), poll(2, 4, 5, 10)}, 20, 4, 5, 1},
        {"a lost reply's request past its time gives way",
         {poll(1, 4, 5, 0), poll(2, 4, 5, 300)},
         301,
         4,
         5,
         2},
        {"an overdue request answers when none newer can",
         {poll(1, 1, 2, 0), poll(2, 4, 5, 300)},
         301,
         1,
         2,
         1},
        {"none on other relays", {poll(1, 1, 2, 0)}, 1, 4, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DmmRequestLog log(100);
        for (const Request& r : c.sent)
            log.sent(r);
        const auto answered = log.answered(c.now, onRelays(c.p, c.s));
        EXPECT_EQ(answered ? answered->measurement : 0u, c.measurement);
    }
}

TEST(DmmRequestLog, TheRequestsBeforeTheAnsweredOneLostTheirReplies) {
    DmmRequestLog log(100);
    log.sent(poll(1, 1, 2, 0));
    log.sent(poll(1, 1, 2, 1));
    log.sent(poll(2, 4, 5, 2));
    ASSERT_EQ(log.answered(3, onRelays(4, 5))->measurement, 2u);
    EXPECT_FALSE(log.answered(4, onRelays(1, 2))) << "a reply of 1-2 after 4-5's answers nothing";
    EXPECT_FALSE(log.answered(5, onRelays(4, 5))) << "each request is answered once";
}

TEST(DmmRequestLog, OnlyTheNewestRequestsAreRemembered) {
    DmmRequestLog log(100);
    log.sent(poll(1, 1, 2, 0));
    for (std::size_t i = 0; i < DmmRequestLog::kRemembered; ++i)
        log.sent(poll(2, 4, 5, 1));
    EXPECT_FALSE(log.answered(2, onRelays(1, 2)));
    EXPECT_EQ(log.answered(2, onRelays(4, 5))->measurement, 2u);
}

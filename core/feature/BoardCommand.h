#pragma once
// A request to a board: sends its frame, and tells from the feature's stored state whether a reply
// answers it (matches). There are no sequence numbers: the feature's parser signals every waiting
// command, and each one checks its own matches().

#include "core/feature/RequestOutcome.h"

#include "platform/base/Event.h"

#include <atomic>
#include <cstdint>

class BoardCommand {
public:
    static constexpr std::uint32_t kNoLimit = 0xFFFFFFFFu;
    // The tries of a pass's board requests during a run: a lost frame now and then is sent again, a
    // silent board gives the pair up within a few seconds.
    static constexpr std::uint32_t kRunTries = 5;
    static constexpr std::uint32_t kSilentWaitMs = 50;

    BoardCommand() = default;
    BoardCommand(const BoardCommand&) = delete;
    BoardCommand& operator=(const BoardCommand&) = delete;

    // Sets the reply event; the id is not used.
    virtual void signal(std::uint32_t eventId);
    virtual ~BoardCommand() = default;
    // Base: any reply answers.
    virtual bool matches() { return true; }
    // Base: the board answers.
    virtual bool targetSilent() { return false; }
    // Builds and sends the frame through the link; false when it did not go out.
    virtual bool send() = 0;

    // Sends, waits up to timeoutMs for a reply or the cancel event, checks, and retries: a count of N
    // makes N + 1 sends and N waits (the last send is not waited for); 0 sends once and returns 1;
    // kNoLimit tries until answered or cancelled. A cancel event already set sends nothing. While the
    // board does not answer (targetSilent), a limited count ends after the send going out, waited for
    // kSilentWaitMs at most: nobody waits seconds on a board known to be silent, and its next reply
    // still counts. Under a FrameEach: one send, whatever the count and the cancel, and 0.
    // Returns 1 when answered as asked (or sent with count 0), else 0; outcome() says which way.
    int execute(std::uint32_t count, plat::Event* cancel, std::uint32_t timeoutMs);

    RequestOutcome outcome() const { return outcome_.load(); }
    // Frames sent by the last execute (diagnostics).
    std::uint32_t sendCount() const { return sends_.load(); }

protected:
    plat::Event replyEvent_{plat::Event::Reset::Manual, true};

private:
    int finish(RequestOutcome outcome, int result);

    std::atomic<RequestOutcome> outcome_{RequestOutcome::None};
    std::atomic<std::uint32_t> sends_{0};
};

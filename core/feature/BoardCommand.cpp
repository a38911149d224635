#include "core/feature/BoardCommand.h"

#include "core/model/FrameEach.h"

#include <algorithm>

const char* requestOutcomeName(RequestOutcome outcome) {
    switch (outcome) {
    case RequestOutcome::None:
        return "not executed";
    case RequestOutcome::Answered:
        return "answered";
    case RequestOutcome::Sent:
        return "sent";
    case RequestOutcome::TimedOut:
        return "timed out";
    case RequestOutcome::Cancelled:
        return "cancelled";
    case RequestOutcome::SendFailed:
        return "send failed";
    }
    return "?";
}

void BoardCommand::signal(std::uint32_t) {
    replyEvent_.set();
}

int BoardCommand::finish(RequestOutcome outcome, int result) {
    outcome_ = outcome;
    return result;
}

int BoardCommand::execute(std::uint32_t count, plat::Event* cancel, std::uint32_t timeoutMs) {
    const bool noWait = count == 0;
    sends_ = 0;
    // Reset before the first send, never between a send and its wait: a quick reply stays seen.
    replyEvent_.reset();
    if (FrameEach::active()) {
        if (!send()) return finish(RequestOutcome::SendFailed, 0);
        ++sends_;
        return finish(RequestOutcome::TimedOut, 0);
    }
    if (cancel && cancel->isSet()) return finish(RequestOutcome::Cancelled, 0);
    for (;;) {
        if (!send())
            return finish(RequestOutcome::SendFailed, 0); // waiting for a frame that never left is pointless
        ++sends_;
        if (count == 0) return noWait ? finish(RequestOutcome::Sent, 1) : finish(RequestOutcome::TimedOut, 0);
        const bool silent = count != kNoLimit && targetSilent();
        if (count != kNoLimit) --count;
        if (plat::Event::waitAny(&replyEvent_, cancel, silent ? std::min(timeoutMs, kSilentWaitMs) : timeoutMs) >= 0) {
            if (cancel && cancel->isSet()) return finish(RequestOutcome::Cancelled, 0);
            if (matches()) return finish(RequestOutcome::Answered, 1);
            replyEvent_.reset(); // another request's answer, or a stale value: costs this try
            if (matches())       // unless the answer came in just before the reset
                return finish(RequestOutcome::Answered, 1);
        }
        if (cancel && cancel->isSet()) return finish(RequestOutcome::Cancelled, 0);
        if (silent) return finish(RequestOutcome::TimedOut, 0);
    }
}

#pragma once

// How a board request ended, beside execute()'s 1/0, so callers can tell the failures apart and log them.
enum class RequestOutcome {
    None,       // not executed yet
    Answered,   // a reply arrived and matched the request
    Sent,       // sent once, no answer awaited (a count of 0)
    TimedOut,   // every try waited out without a matching reply
    Cancelled,  // the cancel event was set (before sending, or while waiting)
    SendFailed, // the frame did not go out: refused (too long), link closed, or the device failed
};

const char* requestOutcomeName(RequestOutcome outcome);

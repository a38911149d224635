/*
 * Chooses the status-line notice from the boards' states and the screen's last run. A shown notice
 * is held for kNoticeHoldMs unless the change comes from the screen being shown or a run starting
 * or ending. Each entry point updates the run-end flags first; showNow() then takes wanted()'s
 * choice and reports whether it changed and when to look again.
 */
#include "core/comm/BoardNotice.h"

const char* BoardNotice::text(Notice notice) {
    switch (notice) {
    case Notice::AnalogSilent:
        return kSilentNotice;
    case Notice::SmcSilent:
        return kSmcSilentNotice;
    case Notice::PbxSilent:
        return kPbxSilentNotice;
    case Notice::LosingFrames:
        return kLosingNotice;
    case Notice::SetUpNotConfirmed:
        return kSetUpNotConfirmedNotice;
    case Notice::None:
        break;
    }
    // Notice::None has no text and gives the empty string.
    return "";
}

bool BoardNotice::lossCounted() const {
    // True after any garbled frame since arrive() took the count; callers check first that the
    // analog board is followed.
    return boards_.analog->framesLost() != lostOnArrival_;
}

BoardNotice::Notice BoardNotice::wanted() const {
    const BoardAnswering* analog = boards_.analog;
    if (analog && !analog->answering()) return Notice::AnalogSilent;
    if (boards_.smc && !boards_.smc->answering()) return Notice::SmcSilent;
    if (boards_.pbx && !boards_.pbx->answering()) return Notice::PbxSilent;
    if (analog && analog->losingFrames() && lossCounted()) return Notice::LosingFrames;
    if (setUpNotConfirmed_ && !setUpToldAgain_) return Notice::SetUpNotConfirmed;
    return Notice::None;
}

std::uint32_t BoardNotice::lookAgain() const {
    const BoardAnswering* analog = boards_.analog;
    return analog && analog->losingFrames() && !lossCounted() ? kLookAgainMs : 0;
}

void BoardNotice::noteAnalogTurn() {
    const bool answering = !boards_.analog || boards_.analog->answering();
    // Only the turn from not answering to answering, while a run-end notice stands, counts as the
    // set-up being told again.
    if (answering && !analogAnswered_ && setUpNotConfirmed_) setUpToldAgain_ = true;
    analogAnswered_ = answering;
}

BoardNotice::Turn BoardNotice::showNow(Clock::time_point since) {
    const Notice now = wanted();
    const bool changed = now != shown_;
    shown_ = now;
    // since_ moves only on a change, so the hold runs from when the shown notice came.
    if (changed) since_ = since;
    return {changed, lookAgain()};
}

BoardNotice::Turn BoardNotice::arrive(const Boards& boards, Clock::time_point) {
    boards_ = boards;
    setUpNotConfirmed_ = false;
    setUpToldAgain_ = false;
    analogAnswered_ = !boards_.analog || boards_.analog->answering();
    const BoardAnswering* analog = boards_.analog;
    lostOnArrival_ = analog ? analog->framesLost() : 0;
    const Turn turn = showNow({});
    // With the epoch, the next follow() finds a very large held time, so the first change after
    // arrival is shown at once.
    since_ = {}; // what the screen comes to is not held
    return turn;
}

BoardNotice::Turn BoardNotice::follow(Clock::time_point now) {
    noteAnalogTurn();
    if (wanted() == shown_) return {false, lookAgain()};
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(now - since_).count();
    // Looked at again once the notice shown has stood its time.
    if (held >= 0 && held < kNoticeHoldMs) return {false, static_cast<std::uint32_t>(kNoticeHoldMs - held)};
    return showNow(now);
}

// The operator's Start and a run's end are no state turning to and fro: they are shown at once.
BoardNotice::Turn BoardNotice::runStarted(Clock::time_point now) {
    setUpNotConfirmed_ = false;
    setUpToldAgain_ = false;
    return showNow(now);
}

BoardNotice::Turn BoardNotice::runEnded(bool unconfirmed, Clock::time_point now) {
    setUpNotConfirmed_ = unconfirmed;
    setUpToldAgain_ = false;
    analogAnswered_ = !boards_.analog || boards_.analog->answering();
    return showNow(now);
}

BoardNotice::Turn BoardNotice::setUpConfirmed(Clock::time_point now) {
    setUpNotConfirmed_ = false;
    setUpToldAgain_ = false;
    return showNow(now);
}

BoardNotice::Turn BoardNotice::setUpRefused(Clock::time_point now) {
    noteAnalogTurn();
    setUpToldAgain_ = false;
    return showNow(now);
}

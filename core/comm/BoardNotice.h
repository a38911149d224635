#pragma once
// The notice a test screen's status line shows in place of the screen's own status: what the boards'
// state (BoardAnswering) and the end of the screen's last run call for. The UI side shows the text and
// looks again when asked to; everything here is decided on one thread (the UI thread), from atomics.
//
// In order, the first that holds:
// - the analog board does not answer (a screen that measures on it);
// - the SMC board does not answer (every screen);
// - the PBX board does not answer (a screen that uses it);
// - the line to the analog board is losing frames (a screen that measures on it) and a frame was
//   garbled since the screen was shown: a line that lost frames for the last screen but has stopped
//   losing them is not said here. While the line is losing frames and none has counted yet, the
//   screen looks again every kLookAgainMs, so its first garbled frame is said at once;
// - the last run ended because the analog board did not confirm its set-up (until the board confirms
//   it, the next run, or the screen is shown again). Once the analog board answers again after it, the
//   set-up owed is told again: the line waits for that telling and is said again only if it fails.
// A notice, or the screen's own status after one, stands at least kNoticeHoldMs, so a state that turns
// to and fro does not flicker; what the screen comes to is not held, nor a run's start or end.

#include "core/comm/BoardAnswering.h"

#include <chrono>
#include <cstdint>

class BoardNotice {
public:
    enum class Notice { None, AnalogSilent, SmcSilent, PbxSilent, LosingFrames, SetUpNotConfirmed };
    using Clock = std::chrono::steady_clock;

    static constexpr const char* kSilentNotice = "The analog board does not answer";
    static constexpr const char* kSmcSilentNotice = "The SMC board does not answer";
    static constexpr const char* kPbxSilentNotice = "The PBX board does not answer";
    static constexpr const char* kLosingNotice = "The line is losing frames";
    static constexpr const char* kSetUpNotConfirmedNotice = "The analog board did not confirm the set-up";

    // The least time a notice, or the screen's own status after one, stands.
    static constexpr std::uint32_t kNoticeHoldMs = 2000;
    // While the line is losing frames but none counts for the screen yet, it is looked at this often.
    static constexpr std::uint32_t kLookAgainMs = 500;

    // The boards a screen follows; null: one it does not use (the SMC board is followed by every screen).
    struct Boards {
        const BoardAnswering* analog = nullptr;
        const BoardAnswering* pbx = nullptr;
        const BoardAnswering* smc = nullptr;
    };
    // What follow() and the other turns found: whether the notice shown changed, and when to look again
    // (0: only when a board's state turns).
    struct Turn {
        bool changed = false;
        std::uint32_t lookAgainMs = 0;
    };

    static const char* text(Notice notice);
    // True for the notices that a board does not answer.
    static bool namesSilentBoard(Notice notice) {
        return notice == Notice::AnalogSilent || notice == Notice::SmcSilent || notice == Notice::PbxSilent;
    }

    // The screen is shown: the notice the boards call for now, at once and not held; the run-end
    // notice of an earlier showing is dropped.
    Turn arrive(const Boards& boards, Clock::time_point now);
    // A board's state turned, or the time asked for came.
    Turn follow(Clock::time_point now);
    // A run starts (its run-end notice goes) or ends by itself (unconfirmed: because the analog board
    // did not confirm its set-up).
    Turn runStarted(Clock::time_point now);
    Turn runEnded(bool unconfirmed, Clock::time_point now);
    // The analog board confirmed the screen's set-up: the run-end notice goes.
    Turn setUpConfirmed(Clock::time_point now);
    // A telling of the screen's set-up was not confirmed: a run-end notice waiting for it is said.
    Turn setUpRefused(Clock::time_point now);

    Notice shown() const { return shown_; }
    // False while the notice shown says the analog board does not answer.
    bool analogAnswering() const { return shown_ != Notice::AnalogSilent; }

private:
    Notice wanted() const;
    // Takes up the analog board answering again after a run ended on its set-up: it is told again.
    void noteAnalogTurn();
    bool lossCounted() const;
    std::uint32_t lookAgain() const;
    // The notice called for now shown; since: when it came, if it changed.
    Turn showNow(Clock::time_point since);

    Boards boards_;
    Notice shown_ = Notice::None;
    Clock::time_point since_{}; // when the notice shown (or its end) came; the epoch: not held
    std::uint32_t lostOnArrival_ = 0;
    bool setUpNotConfirmed_ = false;
    bool setUpToldAgain_ = false; // since the analog board answered again, with no refusal yet
    bool analogAnswered_ = true;  // the analog board's state when last looked at
};

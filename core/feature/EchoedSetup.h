#pragma once
// A board set-up that one command sets and another queries, both answered by a report of the whole
// set-up. Keeps the last report under one lock with the newest set-up sent until a report answers it
// (Setup::answers(request): the board may change some flags in its echo, and some fields are not
// echoed at all). Reports tell the owner's observers and wake the owner's waiters.
//
// The owner is the feature: its result takes the waiters and observers, its parser both commands'
// replies, registered here until this is destroyed; make it the owner's last member.

#include "core/feature/BoardFeature.h"
#include "core/feature/BoardRequest.h"
#include "core/feature/ReplyRegistration.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

template <class Setup> class EchoedSetup {
public:
    // What storing a report did.
    struct Stored {
        bool changed = false;   // it differs from the report before
        bool confirmed = false; // it answered the newest set-up sent
    };

    EchoedSetup(BoardFeature& owner, std::uint8_t setCommand, std::uint8_t queryCommand,
                std::uint32_t timeoutMs)
        : owner_(owner), setCommand_(setCommand), queryCommand_(queryCommand), timeoutMs_(timeoutMs),
          registration_(owner.link(), owner.board(), owner, {setCommand, queryCommand}) {}
    EchoedSetup(const EchoedSetup&) = delete;
    EchoedSetup& operator=(const EchoedSetup&) = delete;

    // The set command with these bytes; the request becomes the newest set-up sent, then `sending`
    // runs, then the frame goes. Answered when the stored set-up answers the request.
    int set(std::vector<std::uint8_t> data, const Setup& request, std::uint32_t tries, plat::Event* cancel,
            const std::function<void()>& sending = {}) {
        {
            std::lock_guard lock(mutex_);
            awaited_ = request;
        }
        if (sending) sending();
        BoardRequest command(owner_.link(), owner_.board(), setCommand_, std::move(data),
                             [this, request] { return get().answers(request); });
        return command.run(owner_, tries, cancel, timeoutMs_);
    }

    // Any reply answers.
    int query(std::uint32_t tries, plat::Event* cancel) {
        BoardRequest command(owner_.link(), owner_.board(), queryCommand_, {});
        return command.run(owner_, tries, cancel, timeoutMs_);
    }

    // Stores a report and tells nobody.
    Stored store(const Setup& reported) {
        std::lock_guard lock(mutex_);
        Stored stored;
        stored.changed = !(setup_ == reported);
        setup_ = reported;
        stored.confirmed = settleAwaited();
        return stored;
    }

    // Stores a report, tells the observers when it changed and always wakes the waiters; the parser's 1.
    int report(const Setup& reported) {
        if (store(reported).changed) owner_.notify(0);
        owner_.signalWaiters(0);
        return 1;
    }

    // Changes the stored set-up in place, under the lock: change(setup) says whether it changed
    // anything. On a change the observers are told when asked, and 1 is returned; else 0.
    template <class Change> int change(Change change, int notifyObservers) {
        {
            std::lock_guard lock(mutex_);
            if (!change(setup_)) return 0;
            settleAwaited();
        }
        if (notifyObservers) owner_.notify(0);
        return 1;
    }

    Setup get() const {
        std::lock_guard lock(mutex_);
        return setup_;
    }

    // False from a set until a report has answered it.
    bool echoed() const {
        std::lock_guard lock(mutex_);
        return !awaited_.has_value();
    }

private:
    // Under the lock: the newest set-up sent is no longer awaited once the stored one answers it.
    bool settleAwaited() {
        if (!awaited_ || !setup_.answers(*awaited_)) return false;
        awaited_.reset();
        return true;
    }

    BoardFeature& owner_;
    const std::uint8_t setCommand_;
    const std::uint8_t queryCommand_;
    const std::uint32_t timeoutMs_;
    mutable std::mutex mutex_;
    Setup setup_;
    std::optional<Setup> awaited_;
    ReplyRegistration registration_;
};

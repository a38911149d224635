#pragma once
// A board set-up that one command sets and another queries, both answered by a report of the whole
// set-up. Keeps the last report, tells the owner's observers when it changes and always wakes the
// owner's waiters. A set is answered when the report equals what was sent with the flags compared
// only in the given bits: the board may change the others in its echo.

#include "core/feature/BoardRequest.h"
#include "core/feature/BoardResult.h"
#include "core/comm/FramedComm.h"
#include "core/comm/ReplyParser.h"
#include "core/comm/ReplyTable.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

template <class Setup> class EchoedSetup {
public:
    // The owner (the feature's result and parser) takes both commands' replies of the board until
    // this is destroyed.
    template <class Owner>
    EchoedSetup(Owner& owner, FramedComm& link, int board, std::uint8_t setCommand, std::uint8_t queryCommand,
                std::uint32_t timeoutMs)
        : result_(owner), parser_(owner), link_(link), board_(board), setCommand_(setCommand),
          queryCommand_(queryCommand), timeoutMs_(timeoutMs) {
        link_.replies(board_).setRange(setCommand_, queryCommand_, &parser_);
    }
    ~EchoedSetup() { link_.removeParser(board_, &parser_); }
    EchoedSetup(const EchoedSetup&) = delete;
    EchoedSetup& operator=(const EchoedSetup&) = delete;

    int set(std::vector<std::uint8_t> data, const Setup& wanted, std::uint8_t comparedFlags,
            std::uint32_t tries, plat::Event* cancel) {
        BoardRequest request(link_, board_, setCommand_, std::move(data), [this, wanted, comparedFlags] {
            Setup s = get();
            if (((s.flags ^ wanted.flags) & comparedFlags) != 0) return false;
            s.flags = wanted.flags;
            return s == wanted;
        });
        return request.run(result_, tries, cancel, timeoutMs_);
    }

    int query(std::uint32_t tries, plat::Event* cancel) {
        BoardRequest request(link_, board_, queryCommand_, {});
        return request.run(result_, tries, cancel, timeoutMs_);
    }

    // Stores a report; gives the parser's 1.
    int report(const Setup& reported) {
        bool changed = false;
        {
            std::lock_guard lock(mutex_);
            changed = !(setup_ == reported);
            setup_ = reported;
        }
        if (changed) result_.notify(0);
        result_.signalWaiters(0);
        return 1;
    }

    Setup get() const {
        std::lock_guard lock(mutex_);
        return setup_;
    }

private:
    BoardResult& result_;
    ReplyParser& parser_;
    FramedComm& link_;
    const int board_;
    const std::uint8_t setCommand_;
    const std::uint8_t queryCommand_;
    const std::uint32_t timeoutMs_;
    mutable std::mutex mutex_;
    Setup setup_;
};

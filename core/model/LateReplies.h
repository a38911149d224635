#pragma once
// The replies a telling's requests may still get. A request ends unanswered once its tries are spent,
// and its last send is not waited for: the board's reply to it may still come, and be stored. While a
// LateReplies lives on a thread, each board request executed there that ends unanswered keeps
// listening to its board (BoardRequest::run): a reply stored from the request's start on whose stored
// state answers the request marks it answered, whichever try the reply was to. What a telling of an
// owed ask leaves here tells, later, whether the board took all of it (OwedWork: a put-back answered
// on its last send is not told again).

#include <atomic>
#include <memory>
#include <vector>

class LateReplies {
public:
    // One request that ended unanswered, still listening.
    class Watch {
    public:
        virtual ~Watch() = default;
        // A reply stored since the request began answered it.
        bool answered() const { return answered_.load(); }

    protected:
        void markAnswered() { answered_.store(true); }

    private:
        std::atomic<bool> answered_{false};
    };

    // What one telling left: the requests that ended unanswered, each still listening.
    class Record {
    public:
        // Whether something ended unanswered and each such request has been answered since; never
        // when a request ended without its frame going out.
        bool taken() const;

    private:
        friend class LateReplies;
        std::vector<std::shared_ptr<Watch>> watches_;
        bool whole_ = true;
    };

    LateReplies();
    ~LateReplies();
    LateReplies(const LateReplies&) = delete;
    LateReplies& operator=(const LateReplies&) = delete;

    // The innermost one living on this thread, or null.
    static LateReplies* current();
    // A request ended unanswered after its frame went: it goes on listening.
    void keep(std::shared_ptr<Watch> watch);
    // A request ended without its frame going out: nothing it may still get can show it taken.
    void unsent();
    // What was kept so far; this one keeps nothing more of it.
    Record take();

private:
    LateReplies* outer_;
    Record record_;
};

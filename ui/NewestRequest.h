#pragma once
// The requests of one board setting that a panel's controls write, numbered as they are made on the UI
// thread. Only the newest one's end may put the controls back to what the board holds: an older one
// ending after a newer tap would undo that tap on the screen while the newer request is on its way.

class NewestRequest {
public:
    // UI thread: the number of a request made now.
    unsigned made() { return ++made_; }
    // UI thread: whether no request was made after this one.
    bool newest(unsigned number) const { return number == made_; }

private:
    unsigned made_ = 0;
};

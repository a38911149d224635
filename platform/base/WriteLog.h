#pragma once
// What the program writes to its card, told in the log once the program's end has begun: each write
// under way then, or begun after (which says so as it begins), is logged as written or not written as it
// finishes, and those still under way when the process goes as still being written at the end, with
// what the card keeps of them
// (plat::AtomicFile's temporary, the registry's journal: the old contents or the new, never a mix).
// Before the end a write's failure is its caller's to tell.

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

class WriteLog {
public:
    // One write, from its start to its end (done); one that goes without done() was not written.
    class Write {
    public:
        // `what` names the write ("/root/kzo/BPAIRS.DAT", "the registry's close"); `kept` says what the
        // card keeps when the process goes in the middle of it.
        Write(std::string what, std::string kept);
        ~Write();
        Write(const Write&) = delete;
        Write& operator=(const Write&) = delete;
        // The write's outcome; `why` says why it was not written.
        void done(bool written, std::string_view why = {});

    private:
        std::uint64_t id_;
        bool ended_ = false;
    };

    // The program's end has begun: from now on each write's outcome is logged.
    static void endBegins();
    static bool ending();
    // The writes still under way, each logged as still being written at the end; their number.
    static int tellUnfinished();
    // A new run in the same process (tests): the end not begun, no write under way.
    static void reset();
};

} // namespace plat

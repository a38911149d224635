#include "ui/BoardWorkWait.h"

#include "platform/base/DebugOutput.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

int BoardWorkWait::running_ = 0;
std::vector<std::function<void()>> BoardWorkWait::held_;

bool BoardWorkWait::holdInput(std::function<void()> repost) {
    if (running_ == 0) return false;
    held_.push_back(std::move(repost));
    return true;
}

void BoardWorkWait::run(const Work& work, std::uint32_t limitMs) {
    // The held input goes again once the outermost run has ended, whichever way it ends.
    struct Running {
        Running() { ++running_; }
        ~Running() {
            if (--running_ != 0) return;
            std::vector<std::function<void()>> held;
            held.swap(held_);
            for (const auto& repost : held)
                repost();
        }
    } running;
    QEventLoop loop;
    BoardWorkWait wait(work, loop);
    if (!wait.worker_.start(&wait, 0, 0)) {
        plat::logAlways("BoardWorkWait", "no worker: the board requests run on the UI thread");
        work(nullptr);
        return;
    }
    QTimer limit;
    if (limitMs != plat::kInfinite) {
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&wait] { wait.worker_.stopEvent().set(); });
        limit.start(static_cast<int>(limitMs));
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the application quits: the work is stopped and waited for, never left
    // running on this frame's objects.
    wait.worker_.stop(plat::kInfinite);
}

void BoardWorkWait::proxyThreadProc(std::uintptr_t) {
    work_(&worker_.stopEvent());
    QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection);
}

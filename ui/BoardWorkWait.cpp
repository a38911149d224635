#include "ui/BoardWorkWait.h"

#include "platform/base/DebugOutput.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

void BoardWorkWait::run(const Work& work, std::uint32_t limitMs) {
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

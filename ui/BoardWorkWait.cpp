#include "ui/BoardWorkWait.h"

#include <QEventLoop>
#include <QMetaObject>

#include <utility>

void BoardWorkWait::run(const Work& work) {
    QEventLoop loop;
    BoardScheduler& boardWork = BoardScheduler::instance();
    BoardScheduler::Job job;
    job.owner = &loop;
    job.work = [&work](plat::Event* cancel) {
        work(cancel);
        return 1;
    };
    job.ended = [&loop](int) { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); };
    boardWork.post(std::move(job));
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the application quits: the work is cancelled and waited for, never left
    // running on this frame's objects.
    boardWork.forget(&loop);
}

#include "ui/BoardWorkWait.h"

#include <QEventLoop>
#include <QMetaObject>

void BoardWorkWait::run(const Work& work) {
    QEventLoop loop;
    BoardScheduler& boardWork = BoardScheduler::instance();
    boardWork.post(
        {&loop,
         [&work](plat::Event* cancel) {
             work(cancel);
             return 1;
         },
         [&loop](int) { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); }, 0,
         plat::kInfinite});
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the application quits: the work is cancelled and waited for, never left
    // running on this frame's objects.
    boardWork.forget(&loop);
}

#pragma once
// The main screen's exit ends the application's loop (QCoreApplication::exit). A test runs none, so Qt
// keeps the request and would end the next test's first modal loop at once: a loop of the fixture's
// own takes it once the application has exited.

#include <QCoreApplication>
#include <QTimer>

namespace shelltest {

inline void takeAppExit() {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace shelltest

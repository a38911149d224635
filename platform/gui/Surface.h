#pragma once
// The operator's screen: one 800 x 600 widget. Every screen, panel, pop-up dialog, message box and menu
// is a child of it at the system's screen coordinates, so a grab of it is exactly what the operator sees.
// While modal windows are open, input reaches only the top one (and anything opened above it).

#include <QImage>

#include <cstdint>
#include <string>

class QWidget;

namespace plat {

class Surface {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // UI thread; made on first use.
    static QWidget* widget();
    // At program end, after every window is gone: the screen and its input filter go too.
    static void release();
    static QImage grab();
    static bool savePng(const std::string& path);

    // Modal windows in opening order; input outside the top one is dropped. A press so dropped is told
    // to the top window afterwards, as an event of this type, so that it can say why nothing happened.
    static int tapRefusedEventType();
    static void pushModal(QWidget* w);
    static void popModal(QWidget* w);
    static QWidget* topModal();

    // Keys are stamped when they are queued (any thread); a modal window takes only keys stamped once it
    // had opened, so a key the operator pressed before a question was on the screen never answers it.
    static std::uint64_t inputStamp();
    // UI thread: the stamp of input that waited in the event queue (a front-panel key message): while the
    // top modal window has not yet seen the events queued before it opened, one from before it opened.
    static std::uint64_t queuedInputStamp();
    // UI thread: whether a key of this stamp may reach the target widget.
    static bool takesKey(const QWidget* target, std::uint64_t stamp);

    // The layer's "a pop-up menu is being tracked" flag.
    static void setMenuTracked(bool tracked);
    static bool menuTracked();
};

} // namespace plat

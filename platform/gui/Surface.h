#pragma once
// The operator's screen: one 800 x 600 widget. Every screen, panel, pop-up dialog, message box and menu
// is a child of it at the system's screen coordinates, so a grab of it is exactly what the operator sees.
// While modal windows are open, input reaches only the top one (and anything opened above it).

#include <QImage>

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

    // Modal windows in opening order; input outside the top one is dropped.
    static void pushModal(QWidget* w);
    static void popModal(QWidget* w);
    static QWidget* topModal();

    // The layer's "a pop-up menu is being tracked" flag.
    static void setMenuTracked(bool tracked);
    static bool menuTracked();
};

} // namespace plat

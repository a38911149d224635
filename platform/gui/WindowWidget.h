#pragma once
// The widget of a custom-drawn window: paints through the window's erase and paint hooks and hands
// mouse presses, moves while a button is held, and releases to it.

#include <QWidget>

namespace plat {

class Window;

class WindowWidget : public QWidget {
public:
    WindowWidget(Window* owner, QWidget* parent);
    void release() { owner_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    Window* owner_;
};

// Paints a window's erase and paint hooks onto any painter (shared by every custom-drawn widget).
void paintWindow(Window& window, QPainter& painter, const QRect& area);

} // namespace plat

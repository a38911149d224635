#pragma once
// The outer widget of a dialog: draws the dialog frame when the dialog has one and turns Enter and
// Escape into IDOK and IDCANCEL; other typed characters become WM_CHAR and double clicks
// WM_LBUTTONDBLCLK to the dialog. In the top modal dialog Tab moves among the dialog's own items.

#include <QWidget>

namespace plat {

class Dialog;

class DialogWidget : public QWidget {
public:
    DialogWidget(Dialog* owner, QWidget* parent);
    void release() { owner_ = nullptr; }
    void setFramed(bool framed) { framed_ = framed; }

protected:
    void paintEvent(QPaintEvent* e) override;
    // A tap the screen's modal filter refused to a window under this one (Surface::tapRefusedEventType).
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    // The client area follows the window's size, inside the frame.
    void resizeEvent(QResizeEvent* e) override;

private:
    Dialog* owner_;
    bool framed_ = false;
};

} // namespace plat

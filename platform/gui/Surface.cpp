#include "platform/gui/Surface.h"

#include "platform/gui/InputPanelView.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace plat {

namespace {

std::vector<QPointer<QWidget>>& modalStack() {
    static std::vector<QPointer<QWidget>> stack;
    return stack;
}
bool g_menuTracked = false;

// Drops operator input aimed outside the top modal window (and outside windows opened above it).
class ModalFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
        }
        QWidget* top = Surface::topModal();
        auto* w = qobject_cast<QWidget*>(obj);
        if (!top || !w) return false;
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (p == top) return false;
            if (p->parentWidget() == Surface::widget()) {
                // A top-level window of the screen: allowed when it is stacked above the modal one.
                const auto kids = Surface::widget()->children();
                return kids.indexOf(p) < kids.indexOf(top);
            }
        }
        return false;
    }
};

} // namespace

namespace {
QPointer<QWidget>& surfaceWidget() {
    static QPointer<QWidget> surface;
    return surface;
}
QPointer<QObject>& modalFilter() {
    static QPointer<QObject> filter;
    return filter;
}
} // namespace

void Surface::release() {
    delete modalFilter().data();
    delete surfaceWidget().data();
}

QWidget* Surface::widget() {
    QPointer<QWidget>& surface = surfaceWidget();
    if (!surface && QApplication::instance()) {
        surface = new QWidget(nullptr, Qt::FramelessWindowHint);
        surface->setObjectName("vorne-screen");
        surface->setFixedSize(kWidth, kHeight);
        surface->setAutoFillBackground(true);
        QPalette pal = surface->palette();
        pal.setColor(QPalette::Window, Qt::black);
        surface->setPalette(pal);
        surface->move(0, 0);
        surface->show();
        modalFilter() = new ModalFilter;
        QApplication::instance()->installEventFilter(modalFilter().data());
        InputPanelView::install();
    }
    return surface.data();
}

QImage Surface::grab() {
    QWidget* w = widget();
    return w ? w->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

bool Surface::savePng(const std::string& path) {
    return grab().save(QString::fromStdString(path), "PNG");
}

void Surface::pushModal(QWidget* w) {
    modalStack().emplace_back(w);
}

void Surface::popModal(QWidget* w) {
    auto& s = modalStack();
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it->data() == w) {
            s.erase(it);
            break;
        }
}

QWidget* Surface::topModal() {
    auto& s = modalStack();
    while (!s.empty() && !s.back())
        s.pop_back();
    return s.empty() ? nullptr : s.back().data();
}

void Surface::setMenuTracked(bool tracked) {
    g_menuTracked = tracked;
}
bool Surface::menuTracked() {
    return g_menuTracked;
}

} // namespace plat

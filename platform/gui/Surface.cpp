/*
 * Owns the operator's screen widget, made on the first widget() call together with an
 * application-wide input filter and the input panel. pushModal and popModal bracket each modal
 * window on a stack that the filter and the key-stamp functions share. Each push advances a global
 * input stamp, so takesKey can refuse keys stamped before a window opened. queuedInputStamp
 * reports an older stamp until the events queued before the top window opened have been delivered.
 */
#include "platform/gui/Surface.h"

#include "platform/gui/InputPanelView.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <vector>

namespace plat {

namespace {

// A modal window, the stamp from which on it takes keys, and whether the events queued before it opened
// have been delivered.
struct ModalEntry {
    // A QPointer reads null once its window is deleted, which lets topModal discard the entry
    // instead of returning a dangling widget.
    QPointer<QWidget> window;
    std::uint64_t firstStamp = 0;
    bool settled = false;
};

std::vector<ModalEntry>& modalStack() {
    static std::vector<ModalEntry> stack;
    return stack;
}
bool g_menuTracked = false;
std::atomic<std::uint64_t> g_inputStamp{0};

// Drops operator input aimed outside the top modal window (and outside windows opened above it).
class ModalFilter : public QObject {
public:
    // Only mouse-button and key events are judged. The walk goes up from the receiver: reaching
    // the top modal window lets the event through, and reaching a direct child of the screen
    // compares stacking positions.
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
        // With no modal window open, or a receiver that is not a widget, input passes.
        if (!top || !w) return false;
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (p == top) return false;
            if (p->parentWidget() == Surface::widget()) {
                // A top-level window of the screen: allowed when it is stacked above the modal one.
                const auto kids = Surface::widget()->children();
                // The screen's children list follows stacking order, so a lower index means the
                // window lies beneath the modal one.
                const bool dropped = kids.indexOf(p) < kids.indexOf(top);
                // Only the press posts the refusal, so one tap gives one notice rather than one
                // for the release as well.
                if (dropped && e->type() == QEvent::MouseButtonPress)
                    QCoreApplication::postEvent(
                        top, new QEvent(static_cast<QEvent::Type>(Surface::tapRefusedEventType())));
                return dropped;
            }
        }
        // A widget that is not under the screen at all is not filtered.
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

int Surface::tapRefusedEventType() {
    // Registered once on first call; every later call returns the same type.
    static const int type = QEvent::registerEventType();
    return type;
}

void Surface::release() {
    // The filter goes before the screen. A QPointer whose object is already gone yields null, and
    // deleting null does nothing.
    delete modalFilter().data();
    delete surfaceWidget().data();
}

QWidget* Surface::widget() {
    QPointer<QWidget>& surface = surfaceWidget();
    // Without an application instance nothing is made and null is returned; grab then gives an
    // empty image.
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
    // The stamp is advanced before it is stored. If the stamp was 5, the window gets firstStamp 6:
    // a key stamped 5 is refused by takesKey, and one stamped 6 is taken.
    modalStack().push_back({w, ++g_inputStamp, false});
    // Events queued before the window opened are delivered before this call.
    QPointer<QWidget> window(w);
    // The queued call runs only after the events already waiting, and only then marks the entry
    // settled. The captured QPointer matches nothing if the window has been deleted first.
    QMetaObject::invokeMethod(
        QApplication::instance(),
        [window] {
            for (ModalEntry& e : modalStack())
                if (window && e.window == window) e.settled = true;
        },
        Qt::QueuedConnection);
}

// Removes the first entry for w, wherever it sits in the stack; a window not on the stack is
// ignored.
void Surface::popModal(QWidget* w) {
    auto& s = modalStack();
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it->window.data() == w) {
            s.erase(it);
            break;
        }
}

QWidget* Surface::topModal() {
    auto& s = modalStack();
    // Only dead entries at the top are discarded; dead ones lower down stay until they reach the
    // top.
    while (!s.empty() && !s.back().window)
        s.pop_back();
    return s.empty() ? nullptr : s.back().window.data();
}

std::uint64_t Surface::inputStamp() {
    return g_inputStamp.load();
}

std::uint64_t Surface::queuedInputStamp() {
    topModal(); // drops windows that are gone
    const auto& s = modalStack();
    // While the top window is unsettled, a queued key is given the stamp just before the window's
    // own: firstStamp 6 yields 5, which takesKey refuses for that window.
    if (!s.empty() && !s.back().settled) return s.back().firstStamp - 1;
    return g_inputStamp.load();
}

bool Surface::takesKey(const QWidget* target, std::uint64_t stamp) {
    // Every ancestor is checked against every open modal window. The key is refused if any window
    // that contains the target opened after the key's stamp.
    for (const QWidget* p = target; p; p = p->parentWidget())
        for (const ModalEntry& e : modalStack())
            if (e.window.data() == p && e.firstStamp > stamp) return false;
    return true;
}

void Surface::setMenuTracked(bool tracked) {
    g_menuTracked = tracked;
}
bool Surface::menuTracked() {
    return g_menuTracked;
}

} // namespace plat

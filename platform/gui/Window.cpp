/*
 * Pairs a plain Window object with an optional widget and a handle taken from the GuiBridge
 * registry. create builds a WindowWidget and hands it to adoptWidget, which registers the handle
 * and links the widget's destroyed signal to widgetGone. Whatever deletes the widget, widgetGone
 * then kills the timers, drops the capture, unregisters the handle and calls onWidgetGone. Timers
 * are QTimers kept per id that deliver WM_TIMER through windowProc to onTimer. The mouse capture
 * and the text observer are each one value shared by all windows.
 */
#include "platform/gui/Window.h"

#include "platform/base/DebugOutput.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/Font.h"
#include "platform/gui/GuiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"
#include "platform/gui/WindowWidget.h"

#include <QTimer>
#include <QWidget>

#include <utility>

namespace plat {

namespace {
// There is a single capture for the whole program; setCapture replaces any holder it had.
Window* g_capture = nullptr; // UI thread only
std::function<void(const Window&)>& textObserver() {
    static std::function<void(const Window&)> observer; // UI thread only
    return observer;
}
} // namespace

Window::Window() = default;

// The handle is read once here; the repaint runs through the bridge against whatever window that
// handle names when the repaint executes.
Window::~Window() {
    if (g_capture == this) g_capture = nullptr;
    killAllTimers();
    // A message-only window has a handle but no widget, so only the registry entry needs to go.
    if (hwnd_.load() && !widget_) {
        if (GuiBridge* b = GuiBridge::instance()) b->unregisterWindow(hwnd_.load());
        hwnd_.store(0);
    }
    if (widget_) {
        // Disconnecting first stops the deletion below from calling widgetGone and the virtual
        // onWidgetGone on an object that is already being destroyed; release() stops the widget's
        // own events from reaching it.
        QObject::disconnect(destroyedLink_);
        if (auto* ww = dynamic_cast<WindowWidget*>(widget_.data())) ww->release();
        if (GuiBridge* b = GuiBridge::instance()) b->unregisterWindow(hwnd_.load());
        hwnd_.store(0);
        if (plat::isUiThread()) {
            delete widget_.data();
        } else {
            logAlways("Window::~Window",
                      "window object destroyed off the UI thread with its widget alive\r\n");
            // deleteLater defers the deletion to the widget's own thread.
            widget_->deleteLater();
        }
    }
}

Window* Window::fromHandle(Hwnd h) {
    GuiBridge* b = GuiBridge::instance();
    return b ? b->lookup(h) : nullptr;
}

void Window::adoptWidget(QWidget* widget, Window* parent) {
    parent_ = parent;
    widget_ = widget;
    if (GuiBridge* b = GuiBridge::instance()) hwnd_.store(b->registerWindow(this));
    // The link has no context object and captures this; the destructor cuts it before this object
    // goes away.
    destroyedLink_ = QObject::connect(widget, &QObject::destroyed, [this] { widgetGone(); });
    if (font_) widget->setFont(font_->qfont());
    // The WS_DISABLED bit set before the widget existed is applied here.
    widget->setEnabled(!(style_ & WS_DISABLED));
}

void Window::widgetGone() {
    killAllTimers();
    if (g_capture == this) g_capture = nullptr;
    if (GuiBridge* b = GuiBridge::instance()) b->unregisterWindow(hwnd_.load());
    hwnd_.store(0);
    widget_.clear();
    onWidgetGone();
}

bool Window::create(Window* parent, const Rect& r, std::uint32_t style, int id) {
    if (exists()) return false;
    // Without a parent the widget goes onto the surface widget; with no parent widget, or with a
    // handle already present, nothing is made.
    QWidget* parentWidget = parent ? parent->clientWidget() : Surface::widget();
    if (!parentWidget) return false;
    style_ = style;
    id_ = id;
    auto* w = new WindowWidget(this, parentWidget);
    w->setGeometry(r.left, r.top, r.width(), r.height());
    adoptWidget(w, parent);
    // The widget is shown only when WS_VISIBLE is in the style.
    w->setVisible((style & WS_VISIBLE) != 0);
    return true;
}

bool Window::createMessageOnly() {
    GuiBridge* b = GuiBridge::instance();
    if (exists() || !b) return false;
    hwnd_.store(b->registerWindow(this));
    return true;
}

void Window::destroyWindow() {
    if (widget_) {
        delete widget_.data(); // widgetGone() runs from the destroyed signal
    } else if (hwnd_.load()) {
        if (GuiBridge* b = GuiBridge::instance()) b->unregisterWindow(hwnd_.load());
        hwnd_.store(0);
        killAllTimers();
    }
}

LResult Window::windowProc(std::uint32_t message, WParam w, LParam) {
    // The base procedure only passes WM_TIMER on to onTimer, with the timer id taken from w, and
    // returns 0 for every message.
    if (message == WM_TIMER) onTimer(static_cast<unsigned>(w));
    return 0;
}

LResult Window::sendMessage(std::uint32_t message, WParam w, LParam l) {
    return plat::sendMessage(hwnd(), message, w, l);
}

bool Window::postMessage(std::uint32_t message, WParam w, LParam l) {
    return plat::postMessage(hwnd(), message, w, l);
}

void Window::invalidate(bool) {
    const Hwnd h = hwnd();
    if (!h) return;
    // The erase flag is ignored.
    UiBridgeUse use; // any thread may ask for a repaint
    if (GuiBridge* b = GuiBridge::instance())
        b->runOnWindow(h, [](Window& win) {
            if (QWidget* wd = win.widget()) wd->update();
        });
}

void Window::updateNow() {
    if (widget_) widget_->repaint();
}

void Window::show(bool visible) {
    if (widget_) widget_->setVisible(visible);
}

bool Window::isVisible() const {
    return widget_ && widget_->isVisible();
}

void Window::setFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

bool Window::hasFocus() const {
    return widget_ && widget_->hasFocus();
}

void Window::setWindowPos(int x, int y, int cx, int cy, unsigned flags) {
    if (!widget_) return;
    if (!(flags & SWP_NOMOVE)) widget_->move(x, y);
    if (!(flags & SWP_NOSIZE)) widget_->resize(cx, cy);
    // When SWP_NOZORDER is absent, the widget is raised to the top of its siblings.
    if (!(flags & SWP_NOZORDER)) widget_->raise();
    if (flags & SWP_SHOWWINDOW) widget_->show();
}

void Window::moveWindow(const Rect& r, bool repaint) {
    if (!widget_) return;
    widget_->setGeometry(r.left, r.top, r.width(), r.height());
    if (repaint) widget_->update();
}

Rect Window::windowRect() const {
    if (!widget_) return {};
    const QRect g = widget_->geometry();
    return Rect::fromXywh(g.x(), g.y(), g.width(), g.height());
}

Rect Window::clientRect() const {
    // Measures the client widget, which may be smaller than the widget when a frame surrounds it.
    QWidget* c = clientWidget();
    return c ? Rect::fromXywh(0, 0, c->width(), c->height()) : Rect{};
}

void Window::setEnabled(bool enabled) {
    // The style bit is kept even without a widget, so isEnabled and a later adoptWidget both see
    // it.
    if (enabled)
        style_ &= ~WS_DISABLED;
    else
        style_ |= WS_DISABLED;
    if (widget_) {
        widget_->setEnabled(enabled);
        widget_->update();
    }
}

bool Window::isEnabled() const {
    return !(style_ & WS_DISABLED);
}

void Window::setWindowText(const std::string& text) {
    text_ = text;
    onTextChanged();
    if (widget_) widget_->update();
    if (textObserver()) textObserver()(*this);
}

void Window::setTextObserver(std::function<void(const Window&)> observer) {
    textObserver() = std::move(observer);
}

void Window::setFont(const Font* font, bool redraw) {
    font_ = font;
    // A null or empty font is stored as given and leaves the widget's font unchanged, but
    // onFontChanged still runs.
    if (widget_ && font && !font->isNull()) widget_->setFont(font->qfont());
    onFontChanged();
    if (widget_ && redraw) widget_->update();
}

void Window::modifyStyle(std::uint32_t remove, std::uint32_t add) {
    style_ = (style_ & ~remove) | add;
    onStyleChanged();
    if (widget_) widget_->update();
}

void Window::setTimer(unsigned timerId, unsigned periodMs) {
    // Needs only a handle, so message-only windows can have timers as well. Setting an id that is
    // already running restarts it with the new period.
    if (!exists()) return;
    auto& t = timers_[timerId];
    if (!t) {
        t = std::make_unique<QTimer>();
        QObject::connect(t.get(), &QTimer::timeout, [this, timerId] { windowProc(WM_TIMER, timerId, 0); });
    }
    t->start(static_cast<int>(periodMs));
}

void Window::killTimer(unsigned timerId) {
    auto it = timers_.find(timerId);
    if (it == timers_.end()) return;
    // A timer may be killed from its own tick: stop it now, delete it once the tick has returned.
    it->second->stop();
    // release() hands the QTimer over to deleteLater before the map entry is erased, so the erase
    // does not delete it.
    it->second.release()->deleteLater();
    timers_.erase(it);
}

void Window::killAllTimers() {
    while (!timers_.empty())
        killTimer(timers_.begin()->first);
}

bool Window::hasTimer(unsigned timerId) const {
    return timers_.count(timerId) != 0;
}

void Window::setCapture() {
    g_capture = this;
}
void Window::releaseCapture() {
    g_capture = nullptr;
}
Window* Window::capture() {
    return g_capture;
}

bool Window::onEraseBackground(DrawContext&, const Rect&) {
    return false;
}
void Window::onPaint(DrawContext&, const Rect&) {}
void Window::onLButtonDown(Point) {}
void Window::onLButtonUp(Point) {}
void Window::onMouseMove(Point) {}
void Window::onTimer(unsigned) {}

QImage Window::grabImage() {
    return widget_ ? widget_->grab().toImage() : QImage();
}

} // namespace plat

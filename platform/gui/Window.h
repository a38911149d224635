#pragma once
// A window of the system: a plain object that may be built on any thread, and a widget that exists only
// between create and destroy, on the UI thread. The handle exists exactly as long as the widget (or, for
// a message-only window, between createMessageOnly and destroyWindow).

#include "platform/base/UiBridge.h"
#include "platform/gui/Geometry.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QWidget>
class QTimer;
class QPainter;

namespace plat {

class DrawContext;
class Font;

class Window {
public:
    Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    Hwnd hwnd() const { return hwnd_.load(); }
    bool exists() const { return hwnd_.load() != 0; }
    QWidget* widget() const { return widget_.data(); }
    // Where children go and painting happens; the widget itself unless a frame surrounds it.
    virtual QWidget* clientWidget() const { return widget_.data(); }
    Window* parent() const { return parent_; }
    static Window* fromHandle(Hwnd h);

    // UI thread. A custom-drawn window at r (parent client coordinates, or screen coordinates on the
    // operator's screen without a parent).
    bool create(Window* parent, const Rect& r, std::uint32_t style = 0, int id = 0);
    bool createMessageOnly();
    void destroyWindow();

    virtual LResult windowProc(std::uint32_t message, WParam w, LParam l);
    LResult sendMessage(std::uint32_t message, WParam w = 0, LParam l = 0);
    bool postMessage(std::uint32_t message, WParam w = 0, LParam l = 0);

    // Any thread: marks the window for repainting; from other threads the request is marshalled.
    void invalidate(bool erase = true);
    void updateNow();

    void show(bool visible);
    bool isVisible() const;
    // The keyboard focus (typed characters go to the window that has it).
    void setFocus();
    bool hasFocus() const;
    void setWindowPos(int x, int y, int cx, int cy, unsigned flags);
    void moveWindow(const Rect& r, bool repaint = true);
    Rect windowRect() const; // in the parent's client coordinates (screen for top-level windows)
    Rect clientRect() const; // origin 0,0
    void setEnabled(bool enabled);
    bool isEnabled() const;
    void setWindowText(const std::string& text);
    const std::string& windowText() const { return text_; }
    // Test hook (the program's --trace-ui): told of every text set on any window, after the set, on the
    // UI thread. Empty to stop.
    static void setTextObserver(std::function<void(const Window&)> observer);
    void setFont(const Font* font, bool redraw = true);
    const Font* font() const { return font_; }
    std::uint32_t style() const { return style_; }
    void modifyStyle(std::uint32_t remove, std::uint32_t add);
    int id() const { return id_; }

    void setTimer(unsigned timerId, unsigned periodMs);
    void killTimer(unsigned timerId);
    bool hasTimer(unsigned timerId) const;

    void setCapture();
    static void releaseCapture();
    static Window* capture();

    // Hooks of custom-drawn windows (called on the UI thread).
    virtual bool onEraseBackground(DrawContext& dc, const Rect& client);
    virtual void onPaint(DrawContext& dc, const Rect& client);
    virtual void onLButtonDown(Point p);
    virtual void onLButtonUp(Point p);
    // The pointer moved while a button is held.
    virtual void onMouseMove(Point p);
    virtual void onTimer(unsigned timerId);

    // Paints the widget now into an image (tests and screen grabs).
    QImage grabImage();

protected:
    // Takes a widget made by a derived class; registers the handle.
    void adoptWidget(QWidget* widget, Window* parent);
    virtual void onTextChanged() {}
    virtual void onFontChanged() {}
    virtual void onStyleChanged() {}
    void setId(int id) { id_ = id; }
    void setStyleBits(std::uint32_t style) { style_ = style; }
    void setTextSilently(const std::string& text) { text_ = text; }
    // Called after the widget went away (destroyed by its parent or by destroyWindow).
    virtual void onWidgetGone() {}

private:
    void widgetGone();
    void killAllTimers();

    std::atomic<Hwnd> hwnd_{0};
    QPointer<QWidget> widget_;
    QMetaObject::Connection destroyedLink_;
    Window* parent_ = nullptr;
    std::map<unsigned, std::unique_ptr<QTimer>> timers_;
    std::string text_;
    const Font* font_ = nullptr;
    std::uint32_t style_ = 0;
    int id_ = 0;
};

} // namespace plat

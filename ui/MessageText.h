#pragma once
// The text of a message box. It draws as a static does; a text taller than the largest box scrolls
// instead: it is laid out beside a scroll bar at the right edge, a drag on the text moves it with the
// finger, and a tap on the bar above or below its thumb moves it by a page (a drag on the thumb moves
// it along the bar).

#include "platform/gui/StaticControl.h"

class MessageText : public plat::StaticControl {
public:
    static constexpr int kBarWidth = 18;

    // The laid-out text is `textHeight` pixels tall, beside the bar; 0 (or a text that fits) draws
    // as a plain static. Back at the top.
    void setTextHeight(int textHeight);
    bool scrolls() const;
    // How far the text is scrolled: 0 at the top, maxOffset() at the bottom.
    int offset() const { return offset_; }
    int maxOffset() const;
    void scrollTo(int offset);

    void onPaint(plat::DrawContext& dc, const plat::Rect& client) override;
    void onLButtonDown(plat::Point p) override;
    void onMouseMove(plat::Point p) override;
    void onLButtonUp(plat::Point p) override;

private:
    plat::Rect thumb() const;

    enum class Drag { None, Text, Thumb };
    int textHeight_ = 0;
    int offset_ = 0;
    Drag drag_ = Drag::None;
    int dragY_ = 0;
    int dragOffset_ = 0;
};

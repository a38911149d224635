#pragma once
// A vertical NLJD level bar (the power, the 2nd and the 3rd harmonic of the NLJD screens): black,
// the dark colour 2 pixels inside, the value (0-255) rising from the bottom in the bright colour, and
// on the harmonics a movable white mark 2 pixels high. A press captures the pointer and sets, from
// the pointer's height, the power or the mark (whatever the owner makes of it); the owner may refuse
// it (the sequence screen while a run goes on).

#include "core/model/Observer.h"
#include "ui/BufferedWnd.h"

#include <functional>

class NljdLevelCtrl : public BufferedWnd, public Observer {
public:
    static constexpr plat::ColorRef kMark = 0xFFFFFF;

    NljdLevelCtrl(plat::ColorRef bright, plat::ColorRef dark) : bright_(bright), dark_(dark) {}

    // The value drawn (read at each paint), and what a press or drag at a height sets.
    void setValueSource(std::function<int()> source) { value_ = std::move(source); }
    void setSetter(std::function<void(int)> setter) { setter_ = std::move(setter); }

    int value() const;
    int mark() const { return mark_; }
    // -1 for none; true when it changed.
    bool setMark(int mark);

    // 255 above the top, 0 at or below the bottom, else (bottom - y) x 255 / (bottom - top).
    static int valueAt(int y, int top, int bottom);

    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;
    void onLButtonDown(plat::Point p) override;
    void onMouseMove(plat::Point p) override;
    void onLButtonUp(plat::Point p) override;
    void update(std::int32_t eventId) override;

private:
    void track(int y);

    plat::ColorRef bright_;
    plat::ColorRef dark_;
    std::function<int()> value_;
    std::function<void(int)> setter_;
    int mark_ = -1;
};

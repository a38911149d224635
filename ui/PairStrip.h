#pragma once
// What the pair-indicator strips share: one 18-pixel row per entry from y = 1, a 15 x 15 rounded box
// at x 0 and a second one 17 pixels to its right, Tahoma 8; the parent dialog's background behind.
// The strip's observer only repaints it, from whatever thread changed the value.

#include "core/model/Observer.h"
#include "ui/BufferedWnd.h"

#include <string>

class PairSelectionModel;

class PairStrip : public BufferedWnd, public Observer {
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kTop = 1;
    static constexpr int kBox = 15;
    static constexpr int kSecondBoxX = 17;

    struct BoxColors {
        plat::ColorRef brush;
        plat::ColorRef text;
        plat::ColorRef pen;
    };
    static constexpr BoxColors kSelected{0x000080, 0x00FFFF, 0x000080};
    static constexpr BoxColors kBalanced{0x60E8E8, 0x000000, 0x40E0E0};
    static constexpr BoxColors kUnavailable{0x909090, 0x606060, 0x808080};
    static constexpr BoxColors kNormal{0x907050, 0xFFFFFF, 0x806040};

    // The row whose taps land at y: [18r + 1, 18r + 16); -1 in the gaps and outside.
    static int rowAt(int y, int rows);

    void update(std::int32_t eventId) override;
    void attachObservers();
    void detachObservers();

    virtual int rows() const = 0;
    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;
    void onLButtonDown(plat::Point p) override;

protected:
    // Colours and labels of row r; second is empty for a one-box strip.
    virtual void rowLook(PairSelectionModel& model, int row, BoxColors& colors, std::string& first,
                         std::string& second) = 0;
    virtual void tapped(PairSelectionModel& model, int row) = 0;
    void requestPair(std::uint8_t first, std::uint8_t second);
    static void drawBox(plat::DrawContext& dc, int x, int y, const BoxColors& c, const std::string& text);

private:
    PairSelectionModel* attachedTo_ = nullptr;
};

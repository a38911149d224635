#pragma once
// Base of the status indicators: one line of the status column that shows one device or job value and
// repaints whenever it changes. update() only invalidates; the next paint reads the values. Its
// sources are observed on the UI-thread lists between attachSources and detachSources (the owning
// panel's hooks). An indicator with a tap action acts on the release of a press it captured.

#include "ui/BufferedWnd.h"

#include "core/model/Observer.h"

#include <cstdint>
#include <string>
#include <string_view>

class StatusIndicator : public BufferedWnd, public Observer {
public:
    static constexpr plat::ColorRef kLabelColour = 0xFFFFFF;
    static constexpr plat::ColorRef kValueColour = 0x00FFFF;

    void update(std::int32_t eventId) override;
    virtual void attachSources() {}
    virtual void detachSources() {}

    void onLButtonDown(plat::Point p) override;
    void onLButtonUp(plat::Point p) override;

    // The indicators' one font: Tahoma 8 normal.
    static const plat::Font& font();
    // The value as the line last drew it (shortened where it had to be); empty without one.
    const std::string& shownValue() const { return shownValue_; }

protected:
    // What a tap does; false for an indicator without a tap action.
    virtual bool hasTap() const { return false; }
    virtual void tap() {}
    // Asks the main window to show a panel (WM_APP+14, wParam 0).
    static void showPanel(int page);

    // Text in the indicators' font, transparent, single line, vertically centred.
    static void text(plat::DrawContext& dc, std::string_view s, const plat::Rect& r, unsigned align,
                     plat::ColorRef colour);
    // Fills the background and draws the label from the left; the label's measured right edge.
    static int label(plat::DrawContext& dc, const plat::Rect& client, plat::ColorRef background,
                     std::string_view name);
    // The common label-and-value line: the value right-aligned from the label's edge + gap; a value
    // too long for that room (a name the operator typed) is cut with an ellipsis at the panel's edge.
    // An empty value draws nothing.
    void labelValue(plat::DrawContext& dc, const plat::Rect& client, plat::ColorRef background,
                    std::string_view name, std::string_view value, int gap = 5);
    // The bar indicators' frame (left + 35, top + 3, right - 3, bottom - 3) filled 0x202020; returns the
    // bar area inside it.
    static plat::Rect barArea(plat::DrawContext& dc, const plat::Rect& client);

private:
    std::string shownValue_;
};

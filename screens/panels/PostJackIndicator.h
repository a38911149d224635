#pragma once
// The three binding posts Red, Black and Green, marked while the selected pair uses them (primary 9
// red, 10 black on either lead, secondary 11 green); a tap opens the connection panel. It repaints only
// when a change of the pair concerns the posts.

#include "screens/panels/StatusIndicator.h"
#include <array>
#include <cstdint>

class PostJackIndicator : public StatusIndicator {
public:
    struct Post {
        int x = 0;     // the post's left edge
        int right = 0; // the label's right edge
    };
    void attachSources() override;
    void detachSources() override;
    void update(std::int32_t eventId) override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;
    // Where the three posts stand in a client width, each label as wide as the measured `labelWidths`
    // need (and at least the 28 pixels of the base layout).
    static std::array<Post, 3> layout(int width, const std::array<int, 3>& labelWidths);
    // Whether post k is in use for the pair.
    static bool active(int post, std::uint8_t primary, std::uint8_t secondary);
    // Whether a change of the pair from old to new concerns the posts.
    static bool concernsPosts(std::uint8_t oldPrimary, std::uint8_t oldSecondary, std::uint8_t primary,
                              std::uint8_t secondary);

protected:
    bool hasTap() const override { return true; }
    void tap() override { showPanel(145); }

private:
    std::uint8_t lastPrimary_ = 0;
    std::uint8_t lastSecondary_ = 0;
};

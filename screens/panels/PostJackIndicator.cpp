/*
 * Draws three binding posts as coloured discs with labels, and puts a highlight behind each post
 * that the selected wire pair uses. update reads the pair from the device and compares it with the
 * cached last pair through concernsPosts, invalidating only when a post's state could change. draw
 * reads the pair again rather than using that cache. layout places the posts from the client width
 * and the measured label widths, and active decides, post by post, whether to draw the highlight.
 */
#include "screens/panels/PostJackIndicator.h"

#include "core/startup/Device.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"

#include <algorithm>

namespace {
// The four tables are indexed by post number 0..2, in the same order as the cases of active.
constexpr const char* kNames[3] = {"Red", "Black", "Green"};
constexpr plat::ColorRef kPen[3] = {0x0000B0, 0x101010, 0x00D000};
constexpr plat::ColorRef kBrush[3] = {0x0000A0, 0x000000, 0x00C000};
constexpr plat::ColorRef kDot[3] = {0x000080, 0x101010, 0x008000};
} // namespace

void PostJackIndicator::attachSources() {
    Device::instance().wirePairs.attach(this, EventId::WirePairSelection, 1);
}

void PostJackIndicator::detachSources() {
    Device::instance().wirePairs.detach(this);
}

void PostJackIndicator::update(std::int32_t) {
    std::uint8_t p = 0, s = 0;
    Device::instance().wirePairs.getPair(p, s);
    const bool repaint = concernsPosts(lastPrimary_, lastSecondary_, p, s);
    lastPrimary_ = p;
    lastSecondary_ = s;
    if (repaint) invalidate(false);
}

bool PostJackIndicator::concernsPosts(std::uint8_t oldPrimary, std::uint8_t oldSecondary, std::uint8_t primary,
                                      std::uint8_t secondary) {
    // Primary wires 9 and 10 and secondary wires 10 to 12 count as touching a post. A primary
    // change from 3 to 4 gives false, while 8 to 9 gives true.
    const auto primaryPost = [](std::uint8_t w) { return w == 9 || w == 10; };
    const auto secondaryPost = [](std::uint8_t w) { return w >= 10 && w <= 12; };
    return (oldPrimary != primary && (primaryPost(oldPrimary) || primaryPost(primary))) ||
           (oldSecondary != secondary && (secondaryPost(oldSecondary) || secondaryPost(secondary)));
}

bool PostJackIndicator::active(int post, std::uint8_t primary, std::uint8_t secondary) {
    switch (post) {
    case 0: return primary == 9;
    case 1: return primary == 10 || secondary == 10;
    // The default case covers post 2 and any other index.
    default: return secondary == 11;
    }
}

// The base layout: posts at 2, (width - 41) / 2 and width - 43, labels from x + 13 to x + 41. A label
// wider than its 28 pixels widens its field; the last post moves left so its label stays inside.
std::array<PostJackIndicator::Post, 3> PostJackIndicator::layout(int width, const std::array<int, 3>& labelWidths) {
    std::array<Post, 3> posts;
    const int xs[3] = {2, (width - 41) / 2, width - 43};
    for (int k = 0; k < 3; ++k) {
        // The field is at least 28, otherwise the label width plus one. With width 200 and a last
        // label 30 wide, the field is 31 and x is min(157, 154) = 154, so right = 154 + 13 + 31 =
        // 198, which is width - 2.
        const int field = std::max(28, labelWidths[static_cast<std::size_t>(k)] + 1);
        posts[static_cast<std::size_t>(k)].x = k == 2 ? std::min(xs[k], width - 2 - 13 - field) : xs[k];
        posts[static_cast<std::size_t>(k)].right = posts[static_cast<std::size_t>(k)].x + 13 + field;
    }
    return posts;
}

// Positions are worked out at each paint, so a change of width moves the posts with it.
void PostJackIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    dc.fillSolidRect(rc, 0x580818);
    std::uint8_t p = 0, s = 0;
    Device::instance().wirePairs.getPair(p, s);
    dc.setFont(&font());
    std::array<int, 3> widths{};
    for (std::size_t k = 0; k < 3; ++k)
        widths[k] = dc.textExtent(kNames[k]).cx;
    const auto posts = layout(rc.width(), widths);
    // Centres the 11-pixel disc vertically; a height of 18 gives top + 3.
    const int top = rc.top + (rc.height() - 11) / 2;
    for (std::size_t k = 0; k < 3; ++k) {
        const int x = rc.left + posts[k].x;
        const int right = rc.left + posts[k].right;
        const bool on = active(static_cast<int>(k), p, s);
        // The highlight starts 5 pixels into the disc, and the disc drawn afterwards covers its
        // left end.
        if (on) {
            dc.setBrush(0x000080);
            dc.setPen(0x000080);
            dc.roundRect({x + 5, top, right, top + 11}, 2, 2);
        }
        dc.setPen(kPen[k]);
        dc.setBrush(kBrush[k]);
        dc.ellipse({x, top, x + 11, top + 11});
        // A 5×5 square, inset 3 pixels, marks the disc's centre.
        dc.fillSolidRect({x + 3, top + 3, x + 8, top + 8}, kDot[k]);
        // The label rectangle spans the full client height because text() centres vertically.
        text(dc, kNames[k], {x + 13, rc.top, right, rc.bottom}, plat::DT_LEFT, on ? kValueColour : kLabelColour);
    }
}

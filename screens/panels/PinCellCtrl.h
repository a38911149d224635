#pragma once
// One cell of the Connection, Define Connection and Wire Order panels: a pin (a rounded square with the
// wire number), a banana post (a coloured circle with the control's text), the open choice ("-") or the
// shield "S". Each first fills itself with the panel's background, draws in one of three looks (normal,
// grey for a wire that is not there, selected) and reports a press to its parent with WM_APP+1
// (wParam the control id, lParam the cell). A disabled cell takes no press.

#include "ui/BufferedWnd.h"

#include <cstdint>

class PinCellCtrl : public BufferedWnd {
public:
    static constexpr std::uint32_t kClickMessage = 0x8000 + 1; // WM_APP+1
    enum class Variant { Pin, Post, Open, Shield };
    enum class Look { Normal, Grey, Selected };

    // Pin colours (0x00BBGGRR).
    static constexpr plat::ColorRef kNormalBrush = 0x907050, kNormalPen = 0x806040, kNormalText = 0xFFFFFF;
    static constexpr plat::ColorRef kGreyBrush = 0x909090, kGreyPen = 0x808080, kGreyText = 0x606060;
    static constexpr plat::ColorRef kSelectedBrush = 0x000080, kSelectedPen = 0x000080,
                                    kSelectedText = 0x00FFFF;
    // Post colours.
    static constexpr plat::ColorRef kRedPost = 0x0000FF, kBlackPost = 0x606060, kGreenPost = 0x008000;

    PinCellCtrl() = default;
    PinCellCtrl(Variant variant, std::uint8_t wire, bool primary, plat::ColorRef postColour = 0)
        : variant_(variant), wire_(wire), primary_(primary), postColour_(postColour) {}

    // Sets what the cell is before it is created.
    void init(Variant variant, std::uint8_t wire, bool primary, plat::ColorRef postColour = 0) {
        variant_ = variant;
        wire_ = wire;
        primary_ = primary;
        postColour_ = postColour;
    }
    Variant variant() const { return variant_; }
    std::uint8_t wire() const { return wire_; }
    bool isPrimary() const { return primary_; }
    // The wire drawn in a pin; 0 draws the background only.
    void setWire(std::uint8_t wire);
    Look look() const { return look_; }
    bool isSelected() const { return look_ == Look::Selected; }
    // Changes the look and repaints when it differs.
    void setLook(Look look);

    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;
    void onLButtonDown(plat::Point p) override;

private:
    void drawPin(plat::DrawContext& dc, const plat::Rect& rect);
    void drawPost(plat::DrawContext& dc, const plat::Rect& rect);
    void drawOpen(plat::DrawContext& dc, const plat::Rect& rect);
    void drawShield(plat::DrawContext& dc, const plat::Rect& rect);

    Variant variant_ = Variant::Pin;
    std::uint8_t wire_ = 0;
    bool primary_ = false;
    plat::ColorRef postColour_ = 0;
    Look look_ = Look::Normal;
};

#pragma once
// The maker's name. It also reads the operating-system image date at creation ("B-" and the ten
// characters), kept for whoever shows it; this line shows the name alone.

#include "screens/panels/StatusIndicator.h"
#include <string>

class MakerNameIndicator : public StatusIndicator {
public:
    static constexpr const char* kMakerName = "Quenfield Devices Ltd.";
    MakerNameIndicator();
    const std::string& imageText() const { return imageText_; }
    bool hasImageText() const { return hasImage_; }
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

private:
    std::string imageText_;
    bool hasImage_ = false;
};

/*
 * Draws the maker's name centred over a solid fill; construction also reads a registry string that
 * can become the image text.
 */
#include "screens/panels/MakerNameIndicator.h"

#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "core/util/RegistryHelpers.h"

MakerNameIndicator::MakerNameIndicator() {
    std::string date;
    // Any other length, or a failed read, leaves hasImage_ false and imageText_ empty.
    if (core::regReadString(plat::HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "ImageDate", date) && date.size() == 10) {
        imageText_ = "B-" + date;
        hasImage_ = true;
    }
}

void MakerNameIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    dc.fillSolidRect(rc, 0x181810);
    text(dc, kMakerName, {rc.left + 2, rc.top, rc.right - 2, rc.bottom}, plat::DT_CENTER, kValueColour);
}

// The soft input panel's state on the screen: the platform's own input method follows it, and where the
// platform has no on-screen keyboard nothing covers the screen under the panel's place.

#include "tests/platform/gui/GuiTestApp.h"

#include "platform/base/InputPanel.h"
#include "platform/gui/Surface.h"

#include <QColor>
#include <QImage>

using guitest::GuiTest;

TEST_F(GuiTest, AShownInputPanelLeavesTheScreenUnderItsPlaceVisible) {
    plat::InputPanel& sip = plat::InputPanel::instance();
    sip.moveTo(0, 600 - plat::InputPanel::kDefaultHeight);
    sip.show();
    guitest::pumpFor(50);
    // The bare screen is black; a block standing for the panel would cover (0, 520)-(240, 600).
    const QImage screen = plat::Surface::grab();
    EXPECT_EQ(screen.pixelColor(120, 560), QColor(Qt::black));
    EXPECT_EQ(screen.pixelColor(5, 595), QColor(Qt::black));
    sip.hide();
}

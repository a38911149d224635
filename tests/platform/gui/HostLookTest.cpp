#include "tests/platform/gui/GuiTestApp.h"

#include "platform/gui/Font.h"
#include "platform/gui/GuiBridge.h"
#include "platform/gui/HostLook.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

using guitest::GuiTest;

// Whatever style and font the platform (or its theme) started with, the program's own take over once
// the UI bridge is built, and a wire-choice combo box shows its longest choice whole.
TEST_F(GuiTest, TheProgramSetsItsOwnStyleAndFontOverThePlatforms) {
    QApplication::setStyle(QStyleFactory::create("Windows"));
    QApplication::setFont(QFont("DejaVu Serif", 20));
    bridge_.reset();
    bridge_ = std::make_unique<plat::GuiBridge>();
    EXPECT_EQ(QApplication::style()->name().toLower(), QString(plat::HostLook::kStyle).toLower());
    EXPECT_EQ(QApplication::font().pixelSize(), plat::Font::dialogDefault().qfont().pixelSize());
    EXPECT_EQ(QApplication::font().family(), plat::Font::dialogDefault().qfont().family());

    // The manual DMM screen's shield and earth choices are 160 x 24 pixels.
    QComboBox combo;
    combo.addItem("All Available Wires");
    combo.resize(160, 24);
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    EXPECT_GE(field.width(), combo.fontMetrics().horizontalAdvance("All Available Wires"));
}

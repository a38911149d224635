/*
 * Paints owner-drawn controls into offscreen buffers, or grabs their windows, and checks chosen
 * pixels. It also taps the pair, lead and single-wire strips inside a Host dialog that records
 * each pair request they post. Colours are plat::ColorRef values in 0x00BBGGRR order, and a
 * request carries the first wire in the high 16 bits of the lParam and the second in the low 16.
 * The strips read their state from a FakePairModel installed with PairSelectionModel::install.
 * Each such test clears it again at the end, since the model lives on that test's stack.
 */
#include "tests/ui/FakePairModel.h"
#include "tests/ui/TestTemplates.h"
#include "tests/ui/UiTestSupport.h"

#include "platform/gui/OffscreenBuffer.h"
#include "ui/BufferedWnd.h"
#include "ui/DlgBase.h"
#include "ui/GreenButton.h"
#include "ui/LeadStrip.h"
#include "ui/MemDC.h"
#include "ui/PairsStrip.h"
#include "ui/PanelButton.h"
#include "ui/SingleWireStrip.h"
#include "ui/StartStopButton.h"

#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

bool hasColour(const QImage& img, plat::ColorRef c) {
    // ColorRef keeps red in the low byte while QRgb keeps it high, so the channels are moved one
    // by one and alpha is masked off on both sides.
    const QRgb want = qRgb(plat::redOf(c), plat::greenOf(c), plat::blueOf(c));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) return true;
    return false;
}

// A dialog that records the pair requests its strips send.
class Host : public DlgBase {
public:
    // The templates are registered in the constructor body, after DlgBase has been built with the
    // titled template.
    Host() : DlgBase(testtemplates::kWithTitle, nullptr) { testtemplates::registerAll(); }
    plat::LResult windowProc(std::uint32_t m, plat::WParam w, plat::LParam l) override {
        // Pair requests are kept in arrival order and swallowed; every other message goes on to
        // the normal dialog handling.
        if (m == plat::WM_APP_PAIR_REQUEST) {
            requests.push_back(l);
            return 0;
        }
        return DlgBase::windowProc(m, w, l);
    }
    std::vector<plat::LParam> requests;
};

} // namespace

TEST_F(UiTest, PressedPanelButtonShowsYellowTextOnItsLightGradient) {
    Host host;
    ASSERT_TRUE(host.create());
    PanelButton b;
    ASSERT_TRUE(host.attachOwnerDrawButton(b, 1201));
    b.moveWindow(plat::Rect::fromXywh(0, 0, 120, 40));
    b.setWindowText("Digital");
    EXPECT_TRUE(b.isOwnerDrawn());
    plat::OffscreenBuffer out(120, 40);
    b.drawItem(out.dc(), plat::Rect::fromXywh(0, 0, 120, 40), plat::ODS_SELECTED);
    const QImage& img = out.image();
    // In 0x00BBGGRR order, 0x00FFFF is full red plus full green, which is yellow.
    EXPECT_TRUE(hasColour(img, 0x00FFFF)) << "pressed caption is yellow";
    EXPECT_EQ(out.pixel(60, 1), 0xA06040u);  // gradient top, inside the outline
    EXPECT_EQ(out.pixel(0, 0), 0x805060u);   // the corner shows the background
    EXPECT_EQ(qRed(img.pixel(60, 1)), 0x40); // 0x00BBGGRR: red is the low byte
    EXPECT_EQ(qBlue(img.pixel(60, 1)), 0xA0);
    plat::OffscreenBuffer normal(120, 40);
    b.drawItem(normal.dc(), plat::Rect::fromXywh(0, 0, 120, 40), 0);
    EXPECT_FALSE(hasColour(normal.image(), 0x00FFFF));
    EXPECT_TRUE(hasColour(normal.image(), 0xFFFFFF));
    plat::OffscreenBuffer grey(120, 40);
    b.drawItem(grey.dc(), plat::Rect::fromXywh(0, 0, 120, 40), plat::ODS_DISABLED);
    // A disabled button passes with either a grey middle pixel or dark grey anywhere in the image.
    EXPECT_EQ(grey.pixel(60, 20) == 0x808080u || hasColour(grey.image(), 0x404040), true);
}

TEST_F(UiTest, ABufferedWindowWithoutItsOwnDrawingPaintsBlack) {
    Host host;
    ASSERT_TRUE(host.create());
    BufferedWnd plain;
    ASSERT_TRUE(
        plain.create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect::fromXywh(5, 5, 30, 20), &host, 77));
    const QImage img = plain.grabImage();
    ASSERT_FALSE(img.isNull());
    // Opposite corners are both black, so the default drawing fills the whole window.
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(29, 19) & 0xFFFFFF, 0u);
    // A MemDC built on no window has a null dc, and anything drawn on it is dropped.
    MemDC nothing(nullptr, plat::Rect::fromXywh(0, 0, 10, 10));
    nothing.dc().fillSolidRect(plat::Rect::fromXywh(0, 0, 10, 10), 0xFFFFFF); // draws nowhere
    EXPECT_TRUE(nothing.dc().isNull());
}

TEST_F(UiTest, PairStripTapsHitRowsNotGapsAndHonourARunningTest) {
    FakePairModel model;
    PairSelectionModel::install(&model);
    Host host;
    ASSERT_TRUE(host.create());
    PairsStrip strip;
    ASSERT_TRUE(
        strip.create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect::fromXywh(0, 0, 40, 510), &host, 1));
    // Rows are 16 pixels tall at an 18-pixel pitch starting at y = 1, so row r spans 18r + 1 to
    // 18r + 16. Thus y = 19 is row 1, y = 16 to 18 fall in a gap, and 18 × 28 + 1 lies past the
    // last of 28 rows.
    EXPECT_EQ(PairStrip::rowAt(0, 28), -1);
    EXPECT_EQ(PairStrip::rowAt(1, 28), 0);
    EXPECT_EQ(PairStrip::rowAt(15, 28), 0);
    EXPECT_EQ(PairStrip::rowAt(16, 28), -1); // the gap between rows
    EXPECT_EQ(PairStrip::rowAt(18, 28), -1);
    EXPECT_EQ(PairStrip::rowAt(19, 28), 1);
    EXPECT_EQ(PairStrip::rowAt(18 * 28 + 1, 28), -1);
    tap(strip, 5, 17);         // gap
    // y = 131 lies in row 7, which is pair 7.
    tap(strip, 5, 18 * 7 + 5); // row 7: wires 2 and 3
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0], (2 << 16) | 3);
    // The accepted tap also switched the model to pair mode 0, exactly once.
    EXPECT_EQ(model.modeSets, (std::vector<std::uint8_t>{0}));
    model.running = true;
    // While a test runs, a tap neither posts a request nor changes the mode.
    tap(strip, 5, 5);
    EXPECT_EQ(host.requests.size(), 1u); // a running test keeps its pair
    EXPECT_EQ(model.modeSets.size(), 1u);
    model.running = false;
    // With the strip already holding the mouse capture, the tap posts nothing.
    strip.setCapture();
    tap(strip, 5, 5);
    plat::Window::releaseCapture();
    EXPECT_EQ(host.requests.size(), 1u);
    PairSelectionModel::install(nullptr);
}

TEST_F(UiTest, LeadAndSingleWireStripsTakeTapsOnlyWhenTheirModeAllows) {
    FakePairModel model;
    PairSelectionModel::install(&model);
    Host host;
    ASSERT_TRUE(host.create());
    LeadStrip s12(12);
    LeadStrip e11(11);
    SingleWireStrip single;
    ASSERT_TRUE(s12.create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect::fromXywh(0, 0, 40, 150), &host, 1));
    ASSERT_TRUE(
        e11.create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect::fromXywh(50, 0, 40, 150), &host, 2));
    ASSERT_TRUE(
        single.create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect::fromXywh(100, 0, 20, 150), &host, 3));
    // y = 41 is row 2. The strip built with 12 posts the row plus one in the high half and 12 in
    // the low half, and it sets pair mode 1.
    tap(s12, 5, 18 * 2 + 5);
    EXPECT_EQ(host.requests.back(), (3 << 16) | 12);
    EXPECT_EQ(model.mode, 1);
    model.running = true; // while a test runs only the current mode's strip answers
    // With mode 1 running, the strip built with 11 ignores its tap, while the 12 strip still
    // answers.
    tap(e11, 5, 5);
    EXPECT_EQ(host.requests.size(), 1u);
    tap(s12, 5, 5);
    EXPECT_EQ(host.requests.back(), (1 << 16) | 12);
    model.running = false;
    // Even with no test running, setting leadState(2) to 2 keeps the 11 strip from posting.
    model.leads[2] = 2;
    tap(e11, 5, 5);
    EXPECT_EQ(host.requests.size(), 2u);
    // When plusHW() returns 0, the 12 strip ignores taps.
    model.plus = 0;
    tap(s12, 5, 5);
    EXPECT_EQ(host.requests.size(), 2u);
    tap(single, 5, 5); // pair mode is 1
    EXPECT_EQ(host.requests.size(), 2u);
    model.mode = 0;
    // Row 4 is wire 5, which is sent in both halves of the request.
    tap(single, 5, 18 * 4 + 5);
    EXPECT_EQ(host.requests.back(), (5 << 16) | 5);
    PairSelectionModel::install(nullptr);
}

TEST(PairsStrip, SelectionCountsPendingAndReversedPairsOnlyWithAnotherWireOrder) {
    FakePairModel m;
    m.primary = 1;
    m.secondary = 2;
    // Under the default wire order, a stored pair matches only in its own order.
    EXPECT_TRUE(PairsStrip::isSelected(m, 1, 2));
    EXPECT_FALSE(PairsStrip::isSelected(m, 2, 1));
    m.pendingPrimary = 4;
    m.pendingSecondary = 5;
    EXPECT_FALSE(PairsStrip::isSelected(m, 4, 5));
    m.pending = true;
    EXPECT_TRUE(PairsStrip::isSelected(m, 4, 5));
    // With this order, a pair also matches reversed, both the current pair and the pending one.
    m.order = 0x01234567; // reversed
    EXPECT_TRUE(PairsStrip::isSelected(m, 2, 1));
    EXPECT_TRUE(PairsStrip::isSelected(m, 5, 4));
}

TEST_F(UiTest, PairStripColoursSelectedBalancedAndMissingWires) {
    FakePairModel model;
    model.primary = 1;
    model.secondary = 2; // row 0
    // (1,2) is pair 0, (1,8) is pair 6 and (3,4) is pair 13; each row starts 18 pixels below the
    // previous one, beginning at y = 1.
    model.balanced = {{1, 2}, {3, 4}};
    model.available = 0x7F; // wire 8 missing
    PairSelectionModel::install(&model);
    Host host;
    ASSERT_TRUE(host.create());
    PairsStrip strip;
    ASSERT_TRUE(
        strip.create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect::fromXywh(0, 0, 40, 510), &host, 1));
    const QImage img = strip.grabImage().convertToFormat(QImage::Format_RGB32);
    auto at = [&](int x, int y) { return plat::fromQRgb(img.pixel(x, y)); };
    const int row0 = 1, row13 = 1 + 18 * 13,
              row6 = 1 + 18 * 6; // (1,2) selected+balanced, (3,4) balanced, (1,8) missing
    // The selected fill may show at either of two inset points.
    EXPECT_EQ(at(7, row0 + 7) == 0x000080u || at(3, row0 + 3) == 0x000080u, true);
    EXPECT_EQ(at(0, row0 + 7), 0x40E0E0u); // selected balanced pair: balanced pen
    EXPECT_EQ(at(3, row13 + 3), 0x60E8E8u);
    EXPECT_EQ(at(3, row6 + 3), 0x909090u);
    EXPECT_EQ(at(3, 1 + 18 * 1 + 3), 0x907050u); // (1,3) normal
    EXPECT_EQ(at(0, 1 + 18 * 1 + 7), 0x806040u);
    // y = 0 lies above the first row, so the background shows there.
    EXPECT_EQ(at(39, 0), 0x608090u); // the dialog's background behind
    PairSelectionModel::install(nullptr);
}

namespace {

struct ButtonPixels {
    plat::ColorRef top;    // the face's first row, in the middle
    plat::ColorRef bottom; // its last row
    plat::ColorRef corner; // a pixel outside a 25 x 25 corner ellipse, inside a 10 x 10 one
};

// Each state's image is saved under its own name, and three pixels are read back: the middle of
// the face's top and bottom rows, and one near the rounded corner.
ButtonPixels drawButton(GreenButton& b, unsigned state, const std::string& picture) {
    plat::OffscreenBuffer out(120, 40);
    b.drawItem(out.dc(), plat::Rect::fromXywh(0, 0, 120, 40), state);
    out.image().save(QString::fromStdString(guitest::outPath(picture)));
    return {out.pixel(60, 0), out.pixel(60, 39), out.pixel(3, 3)};
}

// The last row of the face gradient sits one step short of the edge colour.
bool nearColour(plat::ColorRef got, plat::ColorRef want) {
    // Each channel may be off by up to 8.
    auto near = [](int a, int b) { return std::abs(a - b) <= 0x08; };
    return near(plat::redOf(got), plat::redOf(want)) && near(plat::greenOf(got), plat::greenOf(want)) &&
           near(plat::blueOf(got), plat::blueOf(want));
}

} // namespace

TEST_F(UiTest, GreenAndStartStopButtonsDrawTheirFaceEdgeColoursInsideRoundCorners) {
    // Each host takes one button under control id 1201.
    Host host, other;
    ASSERT_TRUE(host.create());
    ASSERT_TRUE(other.create());
    GreenButton green;
    StartStopButton startStop;
    ASSERT_TRUE(host.attachOwnerDrawButton(green, 1201));
    ASSERT_TRUE(other.attachOwnerDrawButton(startStop, 1201));
    for (plat::Button* b : {static_cast<plat::Button*>(&green), static_cast<plat::Button*>(&startStop)}) {
        b->moveWindow(plat::Rect::fromXywh(0, 0, 120, 40));
        b->setWindowText("Start");
    }
    const plat::ColorRef background = host.backgroundColor();
    struct Case {
        const char* what;
        GreenButton* button;
        bool running;
        unsigned state;
        plat::ColorRef face;
        plat::ColorRef edge;
    };
    const Case cases[] = {
        {"normal", &green, false, 0, 0x00C400, 0x002000},
        {"pressed", &green, false, plat::ODS_SELECTED, 0x005C00, 0x00E000},
        {"disabled", &green, false, plat::ODS_DISABLED, 0x808080, 0x808080},
        {"grayed", &green, false, plat::ODS_GRAYED, 0x808080, 0x808080},
        {"start/stop idle", &startStop, false, 0, 0x00C400, 0x002000},
        {"start/stop running", &startStop, true, 0, 0x000080, 0x000040},
        {"start/stop running, pressed", &startStop, true, plat::ODS_SELECTED, 0x005C00, 0x00E000},
        {"start/stop running, disabled", &startStop, true, plat::ODS_DISABLED, 0x808080, 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The running flag is set on every pass, so each case draws with its own value rather than
        // the previous case's.
        startStop.setRunning(c.running);
        std::string picture = std::string("button-") + c.what + ".png";
        // Spaces, commas and slashes become dashes: "start/stop running, pressed" gives
        // button-start-stop-running--pressed.png.
        std::replace_if(
            picture.begin(), picture.end(), [](char ch) { return ch == ' ' || ch == ',' || ch == '/'; }, '-');
        const ButtonPixels px = drawButton(*c.button, c.state, picture);
        EXPECT_EQ(px.top, c.face);
        EXPECT_TRUE(nearColour(px.bottom, c.edge)) << std::hex << px.bottom;
        // The corner pixel must show the host's background, so the face has to be clipped to its
        // rounded corners.
        EXPECT_EQ(px.corner, background);
    }
}

// The page selector under a finger: a tap on the box opens its list in one place whichever page is
// current, every page listed at once, so a tap where a page was seen the time before lands on it again
// and shows that page.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/shell/MainFrameFixture.h"

#include "resources/dialogs/panels/PanelTemplates.h"

#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Surface.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPainter>

#include <string>

namespace {

class PageSelectorTouchTest : public MainFrameTest<plat::ScriptedModalRunner> {
protected:
    PageSelectorTouchTest() : MainFrameTest("vorne_page_touch_") {}
    MainScreen& main() { return frame.mainScreen(); }
    QComboBox& combo() {
        plat::Control* c = main().panel(ScreenCatalogue::PageSelector).item(PanelTemplates::kPageComboId);
        return *dynamic_cast<QComboBox*>(c->widget());
    }
    // Taps the box; the list's place on the screen once it is open. The list takes the release of the
    // tap that opened it as a choice once the double-tap time has passed since it showed, and a release
    // outside it closes it: on a machine so busy that the release is handled that late, the list has
    // closed again, and the operator taps the box again.
    QRect openList() {
        for (int tap = 0; tap < 5 && !combo().view()->isVisible(); ++tap) {
            guitest::tapAt(guitest::centreOf(combo()));
            opened_.start();
            QElapsedTimer again;
            again.start();
            while (!combo().view()->isVisible() && again.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        EXPECT_TRUE(combo().view()->isVisible());
        return combo().view()->window()->geometry();
    }
    // A finger's next tap comes after the double-tap time (the list takes no tap quicker than that, so
    // that the end of the tap that opened it chooses nothing).
    void tapLater(QPoint at) {
        guitest::pumpUntil([this] { return opened_.elapsed() > QApplication::doubleClickInterval(); });
        guitest::tapAt(at);
    }
    // Where the row of a page is on the screen while the list is open.
    QRect rowOf(const std::string& page) {
        QAbstractItemView& view = *combo().view();
        const int row = combo().findText(QString::fromStdString(page));
        EXPECT_GE(row, 0) << page;
        const QRect r = view.visualRect(view.model()->index(row, 0));
        return {view.viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    // The screen with the open list over it, as the operator sees it.
    void shoot(const std::string& name) {
        if (const char* dir = std::getenv("VORNE_TEST_OUT"); !dir || !*dir) return;
        QImage screen = plat::Surface::grab();
        QWidget* list = combo().view()->window();
        QPainter(&screen).drawPixmap(list->geometry().topLeft(), list->grab());
        screen.save(QString::fromStdString(guitest::outPath(name)));
    }

    QElapsedTimer opened_;
};

} // namespace

TEST_F(PageSelectorTouchTest, TheListOpensInOnePlaceAndATapWhereAPageWasShowsIt) {
    const QRect first = openList();
    const QRect audio = rowOf("Audio");
    const QRect lineBias = rowOf("Line Bias");
    EXPECT_FALSE(first.contains(guitest::centreOf(combo()))) << "the list lies over the box";
    EXPECT_GE(combo().view()->viewport()->height(), combo().count() * (audio.height() - 1))
        << "every page shown";
    shoot("page_selector_open_summary.png");
    tapLater(audio.center());
    ASSERT_TRUE(guitest::pumpUntil(
        [this] { return main().currentPanel() == &main().panel(ScreenCatalogue::Audio); }));
    ASSERT_TRUE(guitest::pumpUntil([this] { return !combo().view()->isVisible(); }));

    // Audio is current now: the list opens where it did, with each page where it was.
    EXPECT_EQ(openList(), first);
    EXPECT_EQ(rowOf("Audio"), audio);
    shoot("page_selector_open_audio.png");
    tapLater(lineBias.center());
    ASSERT_TRUE(guitest::pumpUntil(
        [this] { return main().currentPanel() == &main().panel(ScreenCatalogue::LineBias); }));
    ASSERT_TRUE(guitest::pumpUntil([this] { return !combo().view()->isVisible(); }));
    EXPECT_EQ(openList(), first);
    EXPECT_EQ(rowOf("Line Bias"), lineBias);
    tapLater(lineBias.center());
    ASSERT_TRUE(guitest::pumpUntil([this] { return !combo().view()->isVisible(); }));
}

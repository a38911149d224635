/*
 * Drives the OK box and the Yes/No box through the scripted modal runner. Each pushed callback
 * runs once per doModal, in push order, against the initialised dialog, and its return value
 * becomes the modal result. The tests read item rectangles and captions from there. They check the
 * two OK templates, how the Yes/No box fits its width to the message and which captions it keeps.
 * They also check that long messages stay on an 800 by 600 screen with the buttons below the text,
 * and that text taller than the screen scrolls.
 */
#include "tests/ui/UiTestSupport.h"

#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Surface.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"
#include "ui/MessageFit.h"
#include "ui/MessageText.h"

#include <QApplication>
#include <QMouseEvent>

#include <memory>

namespace {

struct Layout {
    plat::Rect dialog, text, yes, no;
    std::string yesText, noText;
};

// Runs the Yes/No box through the scripted runner and reads its layout after initialisation.
Layout layoutOf(DlgMessage& box, plat::ScriptedModalRunner& runner, int answer = 1) {
    Layout l;
    runner.push([&](plat::Dialog& d) {
        l.dialog = d.windowRect();
        l.text = d.item(DlgMessage::kTextId)->windowRect();
        l.yes = d.item(plat::IDOK)->windowRect();
        l.no = d.item(plat::IDCANCEL)->windowRect();
        l.yesText = d.item(plat::IDOK)->windowText();
        l.noText = d.item(plat::IDCANCEL)->windowText();
        return answer;
    });
    // The capture happens inside the callback, so the returned Layout is filled only once doModal
    // has come back with the scripted answer.
    EXPECT_EQ(box.doModal(), answer);
    return l;
}

// Text that needs exactly `width` pixels in Tahoma 12 bold, or as near as the glyphs allow from below.
std::string textOfWidth(const DlgMessage& probe, int width) {
    (void)probe;
    // Each pass builds a throwaway box just to measure. The loop ends on the first string that is
    // too wide and returns the one before it, so an empty string comes back if even one 'i' is too
    // wide.
    std::string s;
    for (;;) {
        DlgMessage m(s + "i", nullptr);
        if (m.neededTextWidth() - DlgMessage::kTextMargin > width) return s;
        s += "i";
    }
}

} // namespace

TEST_F(UiTest, MessageBoxesAnsweredByTheScript) {
    plat::ScriptedModalRunner runner;
    DlgMessageOK ok("No open job.", nullptr);
    std::string shown;
    runner.push([&](plat::Dialog& d) {
        shown = d.item(DlgMessageOK::kTextId)->windowText();
        EXPECT_EQ(d.item(DlgMessageOK::kTextId)->font(), &AppFonts::tahoma12Bold());
        EXPECT_TRUE(d.style() & plat::WS_DLGFRAME);
        EXPECT_EQ(d.item(plat::IDOK)->windowText(), "OK");
        return plat::IDOK;
    });
    // IDOK comes back from doModal as 1, and further down IDCANCEL comes back as 2.
    EXPECT_EQ(ok.doModal(), 1);
    EXPECT_EQ(shown, "No open job.");
    DlgMessage yesNo("Delete the job?", nullptr);
    // pushResult scripts only the answer, with no checks on the dialog.
    runner.pushResult(plat::IDCANCEL);
    EXPECT_EQ(yesNo.doModal(), 2);
    // Two dialogs were shown, and none of them ran without a script entry.
    EXPECT_EQ(runner.templatesSeen().size(), 2u);
    EXPECT_EQ(runner.unscripted(), 0);
}

TEST_F(UiTest, OkBoxTemplatesNormalAndLarge) {
    plat::ScriptedModalRunner runner;
    plat::Rect normal, large;
    runner.push([&](plat::Dialog& d) {
        normal = d.item(DlgMessageOK::kTextId)->windowRect();
        return 1;
    });
    runner.push([&](plat::Dialog& d) {
        large = d.item(DlgMessageOK::kTextId)->windowRect();
        return 1;
    });
    DlgMessageOK a("x", nullptr);
    DlgMessageOK b("x", nullptr, DlgMessageOK::Large{});
    a.doModal();
    b.doModal();
    // Horizontally one dialog unit is 1.5 pixels here: 162 × 1.5 = 243.
    EXPECT_EQ(normal.width(), 243); // 162 dialog units
    EXPECT_EQ(large.width(), 420);  // 280 dialog units
    EXPECT_EQ(large.height(), 190); // 117 dialog units
}

TEST_F(UiTest, YesNoBoxFitsItsWidthToTheMessage) {
    plat::ScriptedModalRunner runner;
    const int staticWidth = 150; // 100 dialog units
    const plat::Rect staticAt = plat::Rect::fromXywh(15, 16, staticWidth, 42);

    // A message exactly as wide as the static leaves everything as it is.
    DlgMessage probe("", nullptr);
    const std::string exact = textOfWidth(probe, staticWidth - DlgMessage::kTextMargin);
    DlgMessage same(exact, nullptr);
    // The check runs only when the glyphs let the measured width land exactly on the static's
    // width.
    if (same.neededTextWidth() == staticWidth) {
        const Layout l = layoutOf(same, runner);
        EXPECT_EQ(l.text, staticAt);
    }

    // A short message narrows the static around its centre; buttons stay.
    DlgMessage shortBox("Go?", nullptr);
    const int needed = shortBox.neededTextWidth();
    const Layout s = layoutOf(shortBox, runner);
    EXPECT_EQ(s.text.width(), needed);
    // Integer division centres the narrowed static: a message needing 40 pixels starts at 15 +
    // (150 − 40) / 2 = 70.
    EXPECT_EQ(s.text.left, staticAt.left + (staticWidth - needed) / 2);
    EXPECT_EQ(s.yes, plat::Rect::fromXywh(15, 70, 69, 20));
    EXPECT_EQ(s.dialog.width(), 183 + 2 * plat::Dialog::kFrameWidth);

    // A message far wider: the dialog grows by 400 pixels only and is centred on the screen.
    std::string wide(200, 'W');
    DlgMessage wideBox(wide, nullptr);
    const int wideNeeded = wideBox.neededTextWidth();
    // The message must overflow by more than 400 pixels, or the cap on growth would not show.
    ASSERT_GT(wideNeeded - staticWidth, 400);
    const Layout w = layoutOf(wideBox, runner);
    EXPECT_EQ(w.text.left, staticAt.left);
    EXPECT_EQ(w.text.width(), staticWidth + 400) << "the text stays inside the box";
    EXPECT_EQ(w.dialog.width(), 183 + 2 * plat::Dialog::kFrameWidth + 400);
    // The grown dialog is centred on the 800 by 600 screen in both directions.
    EXPECT_EQ(w.dialog.left, (800 - w.dialog.width()) / 2);
    EXPECT_EQ(w.dialog.top, (600 - w.dialog.height()) / 2);
    // Both buttons move right by half of the 400-pixel growth, that is 200 pixels.
    EXPECT_EQ(w.yes.left, 15 + 200);
    EXPECT_EQ(w.no.left, s.no.left + 200);

    // A line break is not measured as glyphs: two short lines fit like one.
    DlgMessage twoLines("Go?\nGo?", nullptr);
    // The needed width is that of the widest line, so two copies of "Go?" need the width of one.
    EXPECT_EQ(twoLines.neededTextWidth(), needed);
}

TEST_F(UiTest, YesNoCaptionsReplaceOnlyWhenNotEmpty) {
    plat::ScriptedModalRunner runner;
    DlgMessage keep("Proceed?", nullptr);
    // Empty captions keep Yes and No; a non-empty caption replaces only its own button.
    keep.setCaptions("", "");
    const Layout k = layoutOf(keep, runner);
    EXPECT_EQ(k.yesText, "Yes");
    EXPECT_EQ(k.noText, "No");
    DlgMessage replaced("Proceed?", nullptr);
    replaced.setCaptions("Save", "");
    const Layout r = layoutOf(replaced, runner);
    EXPECT_EQ(r.yesText, "Save");
    EXPECT_EQ(r.noText, "No");
}

TEST_F(UiTest, EveryLineOfALongMessageShowsInsideTheScreen) {
    plat::ScriptedModalRunner runner;
    std::string tall;
    for (int line = 1; line <= 40; ++line)
        tall += "Line " + std::to_string(line) + " of a message taller than the screen\r\n";
    const std::string jumbo = "Error! Invalid PCAP File Packet\r\nJumbo Frames larger than 9018bytes not supported\r\n"
                              "Packet Number: 4294967295\r\nPacket Length reported: 4294967295";
    const std::string deletion = "Are you sure you want to delete " + std::string(251, 'n') + ".VRN?";
    const std::string sentence = "The update file could not be processed. Check that the USB disk holds one "
                                 "update package, that it is not write-protected, and try again with the "
                                 "package that came with this analyzer.";
    // whole marks messages that must show completely. The 40-line text cannot, so for it only the
    // screen bounds and the button placement are checked.
    struct Case {
        std::string text;
        bool yesNo;
        bool whole;
    } cases[] = {
        {jumbo, false, true}, {sentence, false, true}, {sentence, true, true},
        {tall, false, false}, {deletion, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::unique_ptr<DlgPopup> box;
        if (c.yesNo) box = std::make_unique<DlgMessage>(c.text, nullptr);
        else box = std::make_unique<DlgMessageOK>(c.text, nullptr);
        plat::Rect dialog, text, button;
        std::string shown;

        runner.push([&](plat::Dialog& d) {
            dialog = d.windowRect();
            text = d.item(DlgMessage::kTextId)->windowRect();
            shown = d.item(DlgMessage::kTextId)->windowText();
            button = d.item(plat::IDOK)->windowRect();
            return 1;
        });
        box->doModal();
        EXPECT_GE(dialog.left, 0);
        EXPECT_GE(dialog.top, 0);
        EXPECT_LE(dialog.right, 800);
        EXPECT_LE(dialog.bottom, 600);
        EXPECT_GE(button.top, text.bottom) << "the buttons stay below the text";
        EXPECT_LE(text.right + 2 * plat::Dialog::kFrameWidth, dialog.width());
        if (c.whole) {
            bool fits = false;
            // The shown text, rewrapped at the static's width less half the margin, must fit, and
            // the static must be at least that tall, so no line is cut off.
            const int needed = MessageFit::wrappedHeight(shown, AppFonts::tahoma12Bold(),
                                                         text.width() - MessageFit::kTextMargin / 2, fits);
            EXPECT_TRUE(fits);
            EXPECT_GE(text.height(), needed) << "every line inside the static";
        }
    }
}

TEST_F(UiTest, ATextTallerThanTheScreenScrollsToItsLastLine) {
    plat::ScriptedModalRunner runner;
    std::string tall;
    for (int line = 1; line <= 60; ++line)
        tall += "Line " + std::to_string(line) + " of a message taller than the screen\r\n";
    tall += "The last line";
    // Press and move report the left button held, while the release reports no button, as a real
    // touch would.
    const auto touch = [](QWidget* w, QEvent::Type type, QPoint at) {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    for (bool yesNo : {false, true}) {
        SCOPED_TRACE(yesNo ? "Yes/No" : "OK");
        std::unique_ptr<DlgPopup> box;
        if (yesNo)
            box = std::make_unique<DlgMessage>(tall, nullptr);
        else
            box = std::make_unique<DlgMessageOK>(tall, nullptr);
        std::vector<int> offsets;
        runner.push([&](plat::Dialog& d) {
            auto* text = dynamic_cast<MessageText*>(d.item(DlgMessage::kTextId));
            // The comma expression records a failure and still returns 0 as the modal result.
            if (!text) return ADD_FAILURE(), 0;
            EXPECT_TRUE(text->scrolls());
            EXPECT_LE(d.windowRect().bottom, 600);
            EXPECT_GE(d.item(plat::IDOK)->windowRect().top, text->windowRect().bottom);
            QWidget* w = text->widget();
            const int h = w->height();
            // Taps at this x land in the middle of the scroll bar along the right edge.
            const int bar = w->width() - MessageText::kBarWidth / 2;
            // The finger drags the text up by 100 pixels; then a tap below the thumb pages down.
            touch(w, QEvent::MouseButtonPress, {w->width() / 2, h - 20});
            touch(w, QEvent::MouseMove, {w->width() / 2, h - 120});
            touch(w, QEvent::MouseButtonRelease, {w->width() / 2, h - 120});
            offsets.push_back(text->offset());
            touch(w, QEvent::MouseButtonPress, {bar, h - 2});
            touch(w, QEvent::MouseButtonRelease, {bar, h - 2});
            offsets.push_back(text->offset());
            // The thumb dragged to the end of the bar: the last line shows.
            const plat::Rect c = text->clientRect();
            // Starting from the top puts the thumb where y = 5 grabs it; the drag then ends 200
            // pixels past the client area, so the offset has to clamp.
            text->scrollTo(0);
            touch(w, QEvent::MouseButtonPress, {bar, 5});
            touch(w, QEvent::MouseMove, {bar, c.height() + 200});
            touch(w, QEvent::MouseButtonRelease, {bar, c.height() + 200});
            offsets.push_back(text->offset());
            offsets.push_back(text->maxOffset());
            if (!yesNo) {
                // Pending paint events are handled first so the saved picture shows the scrolled
                // text; only the OK pass saves one.
                QApplication::processEvents();
                EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("message_ok_scrolled_to_the_end.png")));
            }
            return 1;
        });
        box->doModal();
        ASSERT_EQ(offsets.size(), 4u);
        // A 100-pixel drag moves the offset by exactly 100.
        EXPECT_EQ(offsets[0], 100);
        EXPECT_GT(offsets[1], offsets[0] + 200) << "a page is most of the box";
        EXPECT_EQ(offsets[2], offsets[3]) << "never past the end";
        // The 61 lines leave more than 600 pixels to scroll past.
        EXPECT_GT(offsets[3], 600);
    }
}

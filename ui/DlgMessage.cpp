#include "ui/DlgMessage.h"

#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "ui/AppFonts.h"

#include <QImage>

DlgMessage::DlgMessage(const std::string& text, plat::Window* parent)
    : DlgPopup(BaseTemplates::kMessageYesNo, parent), text_(text) {}

void DlgMessage::setCaptions(const std::string& yes, const std::string& no) {
    yesCaption_ = yes;
    noCaption_ = no;
}

int DlgMessage::neededTextWidth() const {
    QImage scratch(1, 1, QImage::Format_RGB32);
    plat::DrawContext dc(&scratch);
    dc.setFont(&AppFonts::tahoma12Bold());
    // Measured line by line: a line break must not count as glyphs and widen the box.
    int widest = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text_.find('\n', start);
        const std::string line =
            text_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        widest = std::max(widest, dc.textExtent(line).cx);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return widest + kTextMargin;
}

bool DlgMessage::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(yes_, plat::IDOK);
    attachOwnerDrawButton(no_, plat::IDCANCEL);
    attachControl(static_, kTextId);
    setControlFont(kTextId, AppFonts::tahoma12Bold(), true);
    setControlText(kTextId, text_);
    if (!yesCaption_.empty()) yes_.setWindowText(yesCaption_);
    if (!noCaption_.empty()) no_.setWindowText(noCaption_);

    const int needed = neededTextWidth();
    const plat::Rect s = static_.windowRect();
    const int d = s.width() - needed;
    if (d > 0) {
        static_.moveWindow(plat::Rect::fromXywh(s.left + d / 2, s.top, needed, s.height()));
    } else if (d < 0) {
        const int g = std::min(-d, kMaxGrowth);
        static_.moveWindow(plat::Rect::fromXywh(s.left, s.top, needed, s.height()));
        for (plat::Button* b : {static_cast<plat::Button*>(&yes_), static_cast<plat::Button*>(&no_)}) {
            const plat::Rect r = b->windowRect();
            b->moveWindow(r.offset(g / 2, 0));
        }
        if (QWidget* c = clientWidget()) c->resize(c->width() + g, c->height());
        const plat::Rect w = windowRect();
        const int width = w.width() + g;
        setWindowPos((plat::Surface::kWidth - width) / 2, (plat::Surface::kHeight - w.height()) / 2, width,
                     w.height(), plat::SWP_SHOWWINDOW);
    }
    return true;
}

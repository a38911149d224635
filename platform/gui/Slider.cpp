/*
 * Wraps a QSlider and keeps range, position and page size on the control, so the setters work
 * before the widget exists and makeWidget copies them in. Once the widget exists, each setter also
 * updates it. Operator actions update pos_ and are reported through notifyScroll with the matching
 * scroll code.
 */
#include "platform/gui/Slider.h"

#include "platform/gui/GuiMessages.h"

#include <QSlider>

namespace plat {

QWidget* Slider::makeWidget(QWidget* parent) {
    const bool vertical = (style() & TBS_VERT) != 0;
    auto* s = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    // A vertical QSlider puts its minimum at the bottom by default. Inverting both appearance and
    // controls puts it at the top while keys still move the way the handle looks.
    s->setInvertedAppearance(vertical);
    s->setInvertedControls(vertical);
    s->setFocusPolicy(touchFocus_ ? Qt::ClickFocus : Qt::NoFocus);
    s->setRange(min_, max_);
    s->setPageStep(page_);
    s->setValue(pos_);
    // When actionTriggered is emitted, sliderPosition already holds the position after the action,
    // while value has not caught up, so the lambda reads sliderPosition.
    QObject::connect(s, &QSlider::actionTriggered, s, [this, s, vertical](int action) {
        int code = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = SB_LINERIGHT;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = SB_LINELEFT;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = SB_PAGERIGHT;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = SB_PAGELEFT;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = SB_LEFT;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = SB_RIGHT;
            break;
        case QAbstractSlider::SliderMove:
            code = SB_THUMBTRACK;
            break;
        // Any other action is not reported and leaves pos_ as it was.
        default:
            return;
        }
        pos_ = s->sliderPosition();
        notifyScroll(vertical, code, pos_);
    });
    // A drag reports SB_THUMBTRACK on each move through SliderMove. Release then closes it with
    // SB_THUMBPOSITION followed by SB_ENDSCROLL, both carrying the final position.
    QObject::connect(s, &QSlider::sliderReleased, s, [this, s, vertical] {
        pos_ = s->sliderPosition();
        notifyScroll(vertical, SB_THUMBPOSITION, pos_);
        notifyScroll(vertical, SB_ENDSCROLL, pos_);
    });
    return s;
}

void Slider::setRange(int minimum, int maximum) {
    min_ = minimum;
    max_ = maximum;
    if (auto* s = dynamic_cast<QSlider*>(widget())) s->setRange(minimum, maximum);
}

void Slider::setPos(int position) {
    // The upper bound is max(min_, max_), so a range given as 10..5 still yields a valid clamp:
    // setPos(7) stores 10. setValue does not raise actionTriggered, so this stays silent.
    pos_ = std::clamp(position, min_, std::max(min_, max_));
    if (auto* s = dynamic_cast<QSlider*>(widget())) s->setValue(pos_);
}

// Returns the stored position, which the operator handlers keep current, so it works without a
// widget too.
int Slider::getPos() const {
    return pos_;
}

void Slider::setPageSize(int page) {
    page_ = page;
    if (auto* s = dynamic_cast<QSlider*>(widget())) s->setPageStep(page);
}

} // namespace plat

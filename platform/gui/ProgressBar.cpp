/*
 * Holds range and position in fields so a bar made later starts from them, and passes each change
 * to the QProgressBar when one exists; the bar shows no text.
 */
#include "platform/gui/ProgressBar.h"

#include <QProgressBar>

namespace plat {

QWidget* ProgressBar::makeWidget(QWidget* parent) {
    auto* p = new QProgressBar(parent);
    p->setTextVisible(false);
    p->setRange(min_, max_);
    p->setValue(pos_);
    return p;
}

void ProgressBar::setRange(int minimum, int maximum) {
    min_ = minimum;
    max_ = maximum;
    if (auto* p = dynamic_cast<QProgressBar*>(widget())) p->setRange(minimum, maximum);
}

void ProgressBar::setPos(int position) {
    pos_ = position;
    if (auto* p = dynamic_cast<QProgressBar*>(widget())) p->setValue(position);
}

} // namespace plat

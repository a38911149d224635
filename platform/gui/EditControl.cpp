/*
 * An edit box is a QPlainTextEdit for ES_MULTILINE and a QLineEdit otherwise. Typed text is copied
 * into the control's stored text with setTextSilently and then reported as EN_CHANGE. Text set
 * from code goes the other way through onTextChanged, and settingText_ keeps the multi-line signal
 * from echoing it back. WM_CHAR becomes a synthetic key press, so it takes the widget's own
 * editing path.
 */
#include "platform/gui/EditControl.h"

#include "platform/gui/GuiMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>

namespace plat {

QWidget* EditControl::makeWidget(QWidget* parent) {
    const bool readOnly = (style() & ES_READONLY) != 0;
    if (style() & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        e->setReadOnly(readOnly);
        e->setFrameShape(QFrame::Box);
        e->setVerticalScrollBarPolicy((style() & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        // textChanged also fires for setPlainText from code, hence the guard. The single-line box
        // uses textEdited, which fires only on user edits, so it needs none.
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [this, e] {
            if (settingText_) return;
            setTextSilently(e->toPlainText().toStdString());
            notifyCommand(EN_CHANGE);
        });
        return e;
    }
    auto* e = new QLineEdit(parent);
    e->setReadOnly(readOnly);
    // A limit set before the widget exists applies here; zero leaves Qt's default maximum.
    if (limit_ > 0) e->setMaxLength(limit_);
    if (style() & ES_NUMBER)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    QObject::connect(e, &QLineEdit::textEdited, e, [this](const QString& t) {
        setTextSilently(t.toStdString());
        notifyCommand(EN_CHANGE);
    });
    QObject::connect(e, &QLineEdit::returnPressed, e, [this] { notifyCommand(EN_RETURN); });
    return e;
}

LResult EditControl::windowProc(std::uint32_t message, WParam w, LParam l) {
    if (message != WM_CHAR) return Control::windowProc(message, w, l);
    QWidget* e = widget();
    // Only WM_CHAR is handled here. w == 0, control characters other than 0x08, and values above
    // 0xFFFF are dropped. A press carrying the character is inserted at the cursor, checked by any
    // ES_NUMBER validator and reported by the same signals as typing: w = 0x41 arrives as
    // Key_unknown with the text "A".
    if (!e || isReadOnly() || w == 0) return 0;
    const bool back = w == 0x08;
    if (!back && (w < 0x20 || w > 0xFFFF)) return 0; // control characters are not text
    const QString text = back ? QString() : QString(QChar(static_cast<char16_t>(w)));
    QKeyEvent press(QEvent::KeyPress, back ? Qt::Key_Backspace : Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(e, &press);
    return 0;
}

void EditControl::onTextChanged() {
    // The flag covers the update so that the multi-line handler neither writes the text back nor
    // sends EN_CHANGE.
    settingText_ = true;
    const QString t = QString::fromStdString(windowText());
    if (auto* e = dynamic_cast<QPlainTextEdit*>(widget()))
        e->setPlainText(t);
    else if (auto* l = dynamic_cast<QLineEdit*>(widget()))
        l->setText(t);
    settingText_ = false;
}

bool EditControl::isReadOnly() const {
    return (style() & ES_READONLY) != 0;
}

void EditControl::setReadOnly(bool readOnly) {
    // The style bit and the widget are kept in step, since isReadOnly answers from the style.
    modifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
    if (auto* e = dynamic_cast<QPlainTextEdit*>(widget()))
        e->setReadOnly(readOnly);
    else if (auto* l = dynamic_cast<QLineEdit*>(widget()))
        l->setReadOnly(readOnly);
}

void EditControl::setLimitText(int characters) {
    limit_ = characters;
    // A limit of zero or less gives a line edit 32767 characters; multi-line boxes get no limit.
    if (auto* l = dynamic_cast<QLineEdit*>(widget())) l->setMaxLength(characters > 0 ? characters : 32767);
}

void EditControl::scrollToEnd() {
    if (auto* e = dynamic_cast<QPlainTextEdit*>(widget())) {
        QScrollBar* bar = e->verticalScrollBar();
        // On a single-line box this does nothing.
        bar->setValue(bar->maximum());
    }
}

} // namespace plat

/*
 * Maps a few virtual keys to Qt keys and delivers each as a press and a release. inject queues a
 * lambda on the application object, so the target is chosen on the UI thread when it runs: the
 * tracked pop-up menu first, else the focus widget, provided Surface::takesKey accepts the stamp.
 * typeCharacter sends at once on the calling thread and checks against the queued input stamp.
 */
#include "platform/gui/KeyInjector.h"

#include "platform/base/DebugOutput.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/Surface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace plat {

int KeyInjector::toQtKey(int virtualKey) {
    switch (virtualKey) {
    case VK_BACK:
        return Qt::Key_Backspace;
    case VK_TAB:
        return Qt::Key_Tab;
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_ESCAPE:
        return Qt::Key_Escape;
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_UP:
        return Qt::Key_Up;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_DOWN:
        return Qt::Key_Down;
    // Every other key gives 0, which inject treats as unknown.
    default:
        return 0;
    }
}

bool KeyInjector::inject(int virtualKey) {
    return inject(virtualKey, Surface::inputStamp());
}

bool KeyInjector::inject(int virtualKey, std::uint64_t stamp) {
    const int key = toQtKey(virtualKey);
    QCoreApplication* app = QCoreApplication::instance();
    // False only for an unmapped key or when no application exists; true means queued, since the
    // lambda may still drop the key.
    if (!key || !app) return false;
    QMetaObject::invokeMethod(
        app,
        [key, stamp, virtualKey] {
            // A tracked menu takes the key whatever has the focus, without the stamp check.
            if (MenuTracker* menu = PopupMenu::activeTracker()) {
                menu->key(key);
                return;
            }
            // A key that goes nowhere is logged: whoever pressed it can tell it from one that acts late.
            QWidget* target = QApplication::focusWidget();
            if (!target) {
                logAlways("KeyInjector", "key 0x%02X dropped: no window has the focus", virtualKey);
                return;
            }
            if (!Surface::takesKey(target, stamp)) {
                logAlways("KeyInjector",
                          "key 0x%02X dropped: pressed before the window with the focus opened", virtualKey);
                return;
            }
            // sendEvent delivers at once, so the events can live on the stack; they carry no text,
            // so widgets see navigation keys rather than typed characters.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        },
        Qt::QueuedConnection);
    return true;
}

bool KeyInjector::typeCharacter(char c) {
    QWidget* target = QApplication::focusWidget();
    if (!target || !Surface::takesKey(target, Surface::queuedInputStamp())) return false;
    const QString text(QChar::fromLatin1(c));
    // Space and period have their own keys; any other character is taken as a digit, e.g. '7'
    // gives Qt::Key_0 + 7, which is Qt::Key_7.
    const int key = c == ' ' ? Qt::Key_Space : c == '.' ? Qt::Key_Period : Qt::Key_0 + (c - '0');
    // The text is what an edit box inserts; the key code alone would not add the character.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    return true;
}

} // namespace plat

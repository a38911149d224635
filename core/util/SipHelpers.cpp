/*
 * Thin wrappers over the platform's input panel singleton. Each call goes straight to
 * plat::InputPanel::instance(), and the int-returning ones give 1 whatever the panel did.
 */
#include "core/util/SipHelpers.h"

namespace core {

int getSipSize(int* width, int* height) {
    int w = 0, h = 0;
    plat::InputPanel::instance().getSize(w, h);
    // Either output pointer may be null; the size is queried anyway.
    if (width) *width = w;
    if (height) *height = h;
    return 1;
}

int selectInputMethod(const plat::InputPanel::Clsid& clsid) {
    plat::InputPanel::instance().setCurrentInputMethod(clsid);
    return 1;
}

int showSipAt(int x, int y) {
    plat::InputPanel& panel = plat::InputPanel::instance();
    panel.moveTo(x, y);
    panel.show();
    return 1;
}

int hideSip() {
    plat::InputPanel::instance().hide();
    return 1;
}

bool isSipVisible() {
    return plat::InputPanel::instance().isShown();
}

bool getSipPosition(int* left, int* top) {
    plat::InputPanel& panel = plat::InputPanel::instance();
    // A hidden panel leaves both outputs untouched, so callers must not read them after false.
    if (!panel.isShown()) return false;
    int x = 0, y = 0;
    panel.getPosition(x, y);
    if (left) *left = x;
    if (top) *top = y;
    return true;
}

} // namespace core

/*
 * Keeps a process-wide, mutex-guarded table of dialog templates by id. It converts dialog units to
 * pixels at kBaseUnitX/4 horizontally and kBaseUnitY/8 vertically.
 */
#include "platform/gui/DialogTemplate.h"

#include <map>
#include <mutex>

namespace plat {

namespace {
std::mutex g_templateMutex;
std::map<int, const DialogTemplate*>& table() {
    static std::map<int, const DialogTemplate*> t;
    return t;
}
// MulDiv: the product divided with rounding to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c) {
    const long long p = static_cast<long long>(a) * b;
    // Example with c = 4: 15 gives (15+2)/4 = 4, and -15 gives (-15-2)/4 = -4.
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}
} // namespace

void DialogTemplates::add(std::span<const DialogTemplate> templates) {
    std::lock_guard lock(g_templateMutex);
    for (const DialogTemplate& t : templates)
        table()[t.id] = &t;
}

const DialogTemplate* DialogTemplates::find(int id) {
    std::lock_guard lock(g_templateMutex);
    auto it = table().find(id);
    return it == table().end() ? nullptr : it->second;
}

std::vector<int> DialogTemplates::ids() {
    std::lock_guard lock(g_templateMutex);
    std::vector<int> out;
    for (const auto& [id, t] : table())
        out.push_back(id);
    return out;
}

int DialogTemplates::toPixelsX(int dlu) {
    return mulDiv(dlu, kBaseUnitX, 4);
}
int DialogTemplates::toPixelsY(int dlu) {
    return mulDiv(dlu, kBaseUnitY, 8);
}

Rect DialogTemplates::toPixels(int x, int y, int cx, int cy) {
    const int l = toPixelsX(x);
    const int t = toPixelsY(y);
    // Width and height are converted separately and added to the converted corner, so each edge
    // rounds on its own.
    return {l, t, l + toPixelsX(cx), t + toPixelsY(cy)};
}

} // namespace plat

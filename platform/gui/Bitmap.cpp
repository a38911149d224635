/*
 * Loads a bitmap by resource id from registered image providers, asked in the order they were
 * added. The first non-null image is converted to 32-bit RGB, and if there is none an empty Bitmap
 * is returned.
 */
#include "platform/gui/Bitmap.h"

#include <mutex>
#include <vector>

namespace plat {

namespace {
std::mutex g_bitmapMutex;
std::vector<std::function<QImage(int)>>& providers() {
    static std::vector<std::function<QImage(int)>> list;
    return list;
}
} // namespace

void Bitmap::addProvider(std::function<QImage(int resourceId)> provider) {
    std::lock_guard lock(g_bitmapMutex);
    providers().push_back(std::move(provider));
}

Bitmap Bitmap::load(int resourceId) {
    // The mutex stays held while the providers run, so a provider must not call addProvider or
    // load.
    std::lock_guard lock(g_bitmapMutex);
    for (const auto& p : providers()) {
        QImage img = p(resourceId);
        if (!img.isNull()) return Bitmap(img.convertToFormat(QImage::Format_RGB32));
    }
    return Bitmap();
}

} // namespace plat

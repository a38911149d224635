#pragma once
// Equal-sized images cut from one bitmap strip, left to right, with one colour of the strip made
// transparent (the mask). Lists and trees show them beside their items by index. A strip that cannot be
// loaded gives an empty list, and the items then show no image.

#include "platform/gui/Bitmap.h"
#include "platform/gui/ColorRef.h"

#include <QIcon>
#include <QSize>

#include <vector>

namespace plat {

class ImageList {
public:
    ImageList() = default;
    // The strip is cut into images of `width` pixels (the strip's height); pixels of `transparent`
    // become see-through.
    static ImageList fromStrip(const Bitmap& strip, int width, ColorRef transparent);

    bool empty() const { return images_.empty(); }
    int count() const { return static_cast<int>(images_.size()); }
    QSize imageSize() const { return size_; }
    // Image `index`, shown also when its item is selected unless `selected` names another one. A
    // missing index gives the null icon.
    QIcon icon(int index, int selected = -1) const;
    QImage image(int index) const;

private:
    std::vector<QImage> images_;
    QSize size_;
};

} // namespace plat

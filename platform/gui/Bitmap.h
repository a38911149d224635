#pragma once
// A bitmap resource of the system, looked up by its resource id in the table the resources register.
// A missing resource gives the null bitmap, which draws nothing.

#include <QImage>

#include <functional>

namespace plat {

class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(QImage image) : image_(std::move(image)) {}

    static Bitmap load(int resourceId);
    // Resource providers: the first one that knows the id answers.
    static void addProvider(std::function<QImage(int resourceId)> provider);

    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

} // namespace plat

#pragma once
// A font of the system: a face name as the system knows it, a size in points and a weight. Sizes are
// turned into pixels at a fixed 96 dpi so that layouts never depend on the host's screen; the system's
// face names are mapped onto the faces this machine has in one place (hostFace).

#include <QFont>

#include <string>

namespace plat {

class Font {
public:
    static constexpr int kDpi = 96;

    Font() = default; // the null font: no face, nothing to select
    static Font create(const std::string& face, int points, int weight);
    // The font dialog items have until the program gives them one: the templates' 8-point Tahoma.
    static const Font& dialogDefault();

    // -(dpi * points / 72), truncated toward zero, as the device computes a logical height.
    static int logicalHeight(int points) { return -(kDpi * points / 72); }
    // "Tahoma" -> "DejaVu Sans", "Courier New" -> "DejaVu Sans Mono"; other names pass through.
    static std::string hostFace(const std::string& face);

    bool isNull() const { return null_; }
    const std::string& face() const { return face_; }
    int points() const { return points_; }
    int weight() const { return weight_; }
    int pixelSize() const { return -logicalHeight(points_); }
    const QFont& qfont() const { return qfont_; }

private:
    bool null_ = true;
    std::string face_;
    int points_ = 0;
    int weight_ = 0;
    QFont qfont_;
};

} // namespace plat

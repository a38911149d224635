/*
 * Fonts map their face names through hostFace and size their pixels from points at 96 dpi.
 */
#include "platform/gui/Font.h"

namespace plat {

std::string Font::hostFace(const std::string& face) {
    if (face == "Tahoma") return "DejaVu Sans";
    if (face == "Courier New") return "DejaVu Sans Mono";
    return face;
}

Font Font::create(const std::string& face, int points, int weight) {
    Font f;
    f.null_ = false;
    f.face_ = face;
    f.points_ = points;
    f.weight_ = weight;
    f.qfont_ = QFont(QString::fromStdString(hostFace(face)));
    // 8 points gives 96 * 8 / 72 = 10 after truncation, so a pixel size of 10.
    f.qfont_.setPixelSize(f.pixelSize());
    // Weights of 700 and above become bold; every other weight is normal.
    f.qfont_.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    f.qfont_.setStyleHint(face == "Courier New" ? QFont::Monospace : QFont::SansSerif);
    f.qfont_.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

const Font& Font::dialogDefault() {
    // Built once, on the first call.
    static const Font f = create("Tahoma", 8, 400);
    return f;
}

} // namespace plat

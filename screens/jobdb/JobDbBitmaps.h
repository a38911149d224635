#pragma once
// The image strips of the job dialogs, drawn once on the teal key colour that their image lists leave
// out: the file browser's (bitmap 192: folder, job file, update file, capture file) and the job tree's
// (bitmap 220: location, wire-mask target, wire-list target and wire, each plain and selected).
// install() adds them as a bitmap resource provider.

#include "platform/gui/ColorRef.h"

class JobDbBitmaps {
public:
    static constexpr int kFileImages = 192;
    static constexpr int kTreeImages = 220;
    static constexpr int kImageWidth = 21;
    static constexpr int kImageHeight = 20;
    static constexpr plat::ColorRef kKeyColour = plat::rgb(0, 128, 128);

    static void install();
};

#pragma once
// The product logos of the title bar (bitmaps 290, 292 and 294, one per hardware kind), drawn once on
// a magenta key colour that the title bar leaves out. install() adds them as a bitmap resource provider.

class TitleLogos {
public:
    static void install();
};

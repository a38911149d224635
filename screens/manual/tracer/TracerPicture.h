#pragma once
// The line tracer screen's picture (bitmap 309): the external VORNE tracer transmitter with its clips,
// drawn in code. install() adds it as a bitmap resource provider.

class TracerPicture {
public:
    static constexpr int kBitmapId = 309;
    static void install();
};

#pragma once
// The screen capture's file name: "\usb\<screen>_<wire A>_<wire B>_YYYYMMDD-HHMMSS.bmp".

#include <functional>
#include <string>

namespace core {

struct CaptureTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// 0 "open", 1-8 "1".."8", 9 "red", 10 "black", 11 "green", 12 "shield", any other "x".
std::string captureWireName(int wire);
// The device path of a capture. Characters a FAT name cannot hold in the screen title become '-'.
std::string captureFileName(const std::string& screenTitle, int wireA, int wireB, const CaptureTime& time);
// The name itself when nothing exists under it, else the first free "<stem>_2.bmp", "<stem>_3.bmp", ...
// so that two captures in one second keep both pictures.
std::string uniqueCaptureName(const std::string& name, const std::function<bool(const std::string&)>& exists);

} // namespace core

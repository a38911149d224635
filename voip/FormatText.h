#pragma once

#include <cstdio>
#include <string>

namespace voip {

// printf-style formatting of the short texts the VoIP screens show (counts, times, captions).
template <class... Args>
std::string format(const char* fmt, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, fmt, args...);
    return text;
}

} // namespace voip

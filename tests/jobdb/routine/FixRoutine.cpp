// Installation routines for the update-package tests: each leaves a mark below the device root.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {
void mark(const char* what) {
    const char* root = std::getenv("VORNE_ROOT");
    if (root) std::ofstream(std::string(root) + "/kzo/" + what) << "ran";
}
} // namespace

// Load-time code: shows whether the library was ever loaded.
__attribute__((constructor)) static void markLoaded() {
    mark("library-loaded");
}

extern "C" int fixAsksRestart(std::uint32_t* flags) {
    mark("restart-routine-ran");
    *flags |= 4;
    return 1;
}

extern "C" int fixFails(std::uint32_t* flags) {
    mark("failing-routine-ran");
    *flags |= 4;
    return 0;
}

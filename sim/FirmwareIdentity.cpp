/*
 * Builds the fixed 32-character identification text from the fields, cutting or padding each to
 * its width so a long name or a short stamp cannot shift the later columns.
 */
#include "sim/FirmwareIdentity.h"

#include <cstdio>
#include <utility>

namespace sim {

FirmwareIdentity::FirmwareIdentity(std::string name_, char program_, int major_, int minor_,
                                   std::string stamp_)
    : name(std::move(name_)), major(major_), minor(minor_), stamp(std::move(stamp_)), program(program_) {}

namespace {
std::string fixed(const std::string& s, std::size_t width, char pad) {
    std::string out = s.substr(0, width);
    out.resize(width, pad);
    return out;
}
} // namespace

std::string FirmwareIdentity::text() const {
    char version[8];
    // Wrapping keeps the version at four characters even for odd values: major −1 prints 9 and
    // minor 123 prints 23.
    std::snprintf(version, sizeof version, "%d.%02d", (major % 10 + 10) % 10, (minor % 100 + 100) % 100);
    std::string t;
    t += fixed(name, 3, ' ') + ' ';
    t += fixed(field2, 3, '0') + ' ';
    t += fixed(field3, 3, '0') + ' ';
    t += std::string(version) + ' ';
    t += fixed(stamp, 10, '0') + ' ';
    t += program;
    t += fixed(field5, 2, '0') + ' ';
    return t;
}

} // namespace sim

/*
 * Parses the key script line by line into a fresh step list and swaps it in only when every line
 * passes, so a failed parse keeps the earlier script. load reads the whole file and hands it to
 * parse, naming the path as the source in messages.
 */
#include "sim/KeyScript.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sim {

namespace {
bool integer(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 reads 0x20 as hex and 040 as octal; trailing characters or overflow make it fail.
    out = std::strtol(text.c_str(), &end, 0);
    return errno == 0 && end == text.c_str() + text.size();
}
} // namespace

bool KeyScript::parse(std::string_view text, std::string& error, const std::string& source) {
    std::vector<Step> next;
    std::istringstream in{std::string(text)};
    std::string line;
    // Blank and comment lines are counted too, so errors name the line in the file.
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string at, time, kind, value, extra;
        if (!(words >> at)) continue;
        const auto fail = [&](const std::string& why) {
            error = source + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        words >> time >> kind >> value;
        // More than four words is an error; fewer leave empty strings that fail the number checks
        // below.
        if (words >> extra) return fail("unexpected '" + extra + "'");
        long ms = 0, v = 0;
        if (at != "at" || !integer(time, ms) || ms < 0)
            return fail("expected 'at <ms> key <code>' or 'at <ms> knob <steps>'");
        // Equal times pass, so several steps may share one moment.
        if (!next.empty() && static_cast<std::uint32_t>(ms) < next.back().atMs)
            return fail("time goes backwards");
        if (!integer(value, v)) return fail("bad number '" + value + "'");
        Step s;
        s.atMs = static_cast<std::uint32_t>(ms);
        s.value = static_cast<int>(v);
        if (kind == "key") {
            if (v < 0 || v > 255) return fail("key code must be 0-255");
            s.kind = Step::Kind::Key;
        } else if (kind == "knob") {
            if (v < -128 || v > 127) return fail("knob steps must be -128..127");
            s.kind = Step::Kind::Knob;
        } else {
            return fail("unknown event '" + kind + "' (key, knob)");
        }
        next.push_back(s);
    }
    steps_ = std::move(next);
    return true;
}

bool KeyScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), error, path);
}

} // namespace sim

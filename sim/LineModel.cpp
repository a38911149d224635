/*
 * Reads a scenario text, one record per line, into lists of wire-pair rules and line features plus
 * set commands, and answers queries from them. parse fills a fresh Content and swaps it in under
 * the mutex only when every line parses, so a bad file leaves the old scenario in place. Each
 * accessor copies under the same lock, so readers on other threads never see a half-loaded
 * scenario. Rules name wires 1-8, shield or earth, and some accept * for any line wire.
 */
#include "sim/LineModel.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace sim {

namespace {

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

bool number(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be a number that strtod reads, such as -48 or 1e3; no range is checked
    // here.
    return end == text.c_str() + text.size();
}

// A wire: 1-8, "shield", "earth", or "*" (0, any of 1-8) when allowed.
bool wire(const std::string& text, bool wildcard, int& out) {
    // 0 stands for any of wires 1-8, not for shield or earth; see matches.
    if (text == "*" && wildcard) return (out = 0), true;
    if (text == "shield") return (out = LineModel::kShield), true;
    if (text == "earth") return (out = LineModel::kEarth), true;
    // Only a single digit passes, so '9' and '10' fail.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '8') return (out = text[0] - '0'), true;
    return false;
}

bool parsePair(const std::string& text, bool wildcard, int& a, int& b, std::string& why) {
    // Splits at the first dash, so '4-5' gives 4 and 5.
    const auto dash = text.find('-');
    if (dash == std::string::npos || !wire(text.substr(0, dash), wildcard, a) ||
        !wire(text.substr(dash + 1), wildcard, b)) {
        why = "bad pair '" + text + "' (wires 1-8, shield, earth" + (wildcard ? ", *)" : ")");
        return false;
    }
    // '*-*' passes because both wires are 0, while '4-4' is refused.
    if (a == b && a != 0) {
        why = "pair '" + text + "' joins a wire to itself";
        return false;
    }
    return true;
}

// key=value fields; numbers unless the key is in textKeys, pairs under "pair".
struct Fields {
    std::map<std::string, std::string> raw;
};

bool splitFields(const std::vector<std::string>& w, std::size_t from, Fields& f, std::string& why) {
    for (std::size_t i = from; i < w.size(); ++i) {
        const auto eq = w[i].find('=');
        if (eq == std::string::npos || eq == 0) {
            why = "expected key=value, found '" + w[i] + "'";
            return false;
        }
        // A repeated key keeps its last value; an empty value passes here and fails later as a
        // number.
        f.raw[w[i].substr(0, eq)] = w[i].substr(eq + 1);
    }
    return true;
}

bool takeNumber(Fields& f, const char* key, double& out, std::string& why) {
    const auto it = f.raw.find(key);
    // An absent key leaves out at the caller's default and is not an error.
    if (it == f.raw.end()) return true;
    if (!number(it->second, out)) {
        why = std::string("bad number for ") + key + ": '" + it->second + "'";
        return false;
    }
    // Taken keys are erased so noneLeft can report whatever the record does not know.
    f.raw.erase(it);
    return true;
}

bool takePair(Fields& f, int& a, int& b, bool required, std::string& why) {
    const auto it = f.raw.find("pair");
    if (it == f.raw.end()) {
        if (required) why = "missing pair=";
        // Without pair=, a record that allows it keeps its default wires.
        return !required;
    }
    // No wildcard here; only pair and balance records accept *.
    if (!parsePair(it->second, false, a, b, why)) return false;
    f.raw.erase(it);
    return true;
}

bool noneLeft(const Fields& f, std::string& why) {
    if (f.raw.empty()) return true;
    // The map is ordered, so with several unknown keys the alphabetically first one is named.
    why = "unknown key '" + f.raw.begin()->first + "'";
    return false;
}

bool matches(int rule, int wireNo) {
    // A rule wire of 0 matches wires 1-8 only; shield and earth must be named.
    return rule == wireNo || (rule == 0 && wireNo >= 1 && wireNo <= 8);
}

} // namespace

bool LineModel::parseBalance(const std::vector<std::string>& w, Content& into, std::string& why) {
    Fields f;
    Balance b;
    if (!splitFields(w, 1, f, why)) return false;
    if (!f.raw.count("pair")) {
        why = "missing pair=";
        return false;
    }
    if (!parsePair(f.raw["pair"], true, b.wireA, b.wireB, why)) return false;
    f.raw.erase("pair");
    if (!takeNumber(f, "value", b.value, why)) return false;
    if (b.value < 0 || b.value > 65534) {
        why = "value must be 0-65534 ohms";
        return false;
    }
    // form is optional, but when present it must be one of the three names.
    if (f.raw.count("form")) {
        b.form = f.raw["form"];
        f.raw.erase("form");
        if (b.form != "profile" && b.form != "scalar" && b.form != "silent") {
            why = "form must be profile, scalar or silent, not '" + b.form + "'";
            return false;
        }
    }
    if (!noneLeft(f, why)) return false;
    into.balances.push_back(b);
    return true;
}

bool LineModel::parseLine(std::string_view line, Content& into, std::string& why) {
    const auto hash = line.find('#');
    // substr with npos keeps the whole line when it has no '#'.
    const std::vector<std::string> w = words(line.substr(0, hash));
    if (w.empty()) return true;
    const std::string& kind = w[0];
    Fields f;
    if (kind == "pair") {
        PairRule rule;
        if (w.size() < 2) {
            why = "pair needs wires, as in 'pair 4-5 vdc=-48'";
            return false;
        }
        if (!parsePair(w[1], true, rule.wireA, rule.wireB, why) || !splitFields(w, 2, f, why)) return false;
        // Keys are taken in this fixed order, so rule.values lists them in that order whatever
        // order the line gives.
        for (const char* key : {"vdc", "vac", "idc", "iac", "res", "cap"}) {
            double v = 0;
            if (!f.raw.count(key)) continue;
            if (!takeNumber(f, key, v, why)) return false;
            // Resistance and capacitance may be zero but not negative; the voltages and currents
            // may take any sign.
            if ((std::string(key) == "res" || std::string(key) == "cap") && v < 0) {
                why = std::string(key) + " must not be negative";
                return false;
            }
            rule.values.emplace_back(key, v);
        }
        if (!noneLeft(f, why)) return false;
        into.pairs.push_back(std::move(rule));
        return true;
    }
    if (kind == "balance") return parseBalance(w, into, why);
    // Every kind that passes this check is handled below, and the last block serves 'tone'.
    if (kind != "reflection" && kind != "junction" && kind != "carrier" && kind != "tone" && kind != "audio") {
        why = "unknown record '" + kind + "' (pair, reflection, junction, carrier, tone, balance, audio)";
        return false;
    }
    if (!splitFields(w, 1, f, why)) return false;
    if (kind == "reflection") {
        Reflection r;
        if (!takePair(f, r.wireA, r.wireB, true, why) || !takeNumber(f, "distance", r.distance, why) ||
            !takeNumber(f, "level", r.level, why))
            return false;
        if (f.raw.count("kind")) {
            r.kind = f.raw["kind"];
            f.raw.erase("kind");
            if (r.kind != "open" && r.kind != "short" && r.kind != "tap") {
                why = "kind must be open, short or tap, not '" + r.kind + "'";
                return false;
            }
        }
        if (!noneLeft(f, why)) return false;
        into.reflections.push_back(r);
        return true;
    }
    if (kind == "junction") {
        Junction j;
        if (!takePair(f, j.wireA, j.wireB, false, why) || !takeNumber(f, "distance", j.distance, why) ||
            !takeNumber(f, "second", j.second, why) || !takeNumber(f, "third", j.third, why) ||
            !noneLeft(f, why))
            return false;
        into.junctions.push_back(j);
        return true;
    }
    if (kind == "audio") {
        LineSound a;
        if (!takePair(f, a.wireA, a.wireB, true, why)) return false;
        if (f.raw.count("kind")) {
            a.kind = f.raw["kind"];
            f.raw.erase("kind");
        }
        // With no kind= the struct's default must itself be speech or silence.
        if (a.kind != "speech" && a.kind != "silence") {
            why = "kind must be speech or silence, not '" + a.kind + "'";
            return false;
        }
        // Only speech reads level=, so a silence record that gives one fails as an unknown key.
        if (a.kind == "speech" && !takeNumber(f, "level", a.level, why)) return false;
        if (!noneLeft(f, why)) return false;
        into.sounds.push_back(a);
        return true;
    }
    if (kind == "carrier") {
        Carrier c;
        if (!takePair(f, c.wireA, c.wireB, false, why) || !takeNumber(f, "freq", c.freq, why) ||
            !takeNumber(f, "level", c.level, why) || !noneLeft(f, why))
            return false;
        into.carriers.push_back(c);
        return true;
    }
    {
        Tone t;
        if (!takePair(f, t.wireA, t.wireB, true, why) || !takeNumber(f, "freq", t.freq, why) ||
            !takeNumber(f, "level", t.level, why) || !noneLeft(f, why))
            return false;
        into.tones.push_back(t);
        return true;
    }
}

bool LineModel::parse(std::string_view text, std::string& error, const std::string& source) {
    Content next;
    std::size_t lineNo = 0;
    // Splitting by hand means a final newline adds no empty line; a CR left at a line's end is
    // dropped by the word split.
    while (!text.empty()) {
        ++lineNo;
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        std::string why;
        const std::string_view body = line.substr(0, line.find('#'));
        const auto start = body.find_first_not_of(" \t\r");
        // A line whose first word is exactly set, as in 'set gain 3', is kept as a setting rather
        // than parsed; 'settings' does not match.
        if (start != std::string_view::npos && body.substr(start).starts_with("set") &&
            (body.size() == start + 3 || body[start + 3] == ' ' || body[start + 3] == '\t')) {
            // The command keeps its leading blank, so 'set gain 3 # x' stores ' gain 3'; trailing
            // spaces and CRs are trimmed.
            std::string command(body.substr(start + 3));
            while (!command.empty() && (command.back() == '\r' || command.back() == ' ')) command.pop_back();
            // Each setting is tagged source:line, such as scene.txt:12, so it names where it came
            // from.
            next.settings.emplace_back(source + ":" + std::to_string(lineNo), command);
            continue;
        }
        if (!parseLine(line, next, why)) {
            // The first bad line ends the parse, and content_ is not touched.
            error = source + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    std::lock_guard lock(mutex_);
    content_ = std::move(next);
    return true;
}

std::vector<std::pair<std::string, std::string>> LineModel::settings() const {
    std::lock_guard lock(mutex_);
    return content_.settings;
}

bool LineModel::load(const std::string& path, std::string& error) {
    // Binary mode keeps CRs, which the parse handles itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), error, path);
}

PairState LineModel::pair(int a, int b) const {
    std::lock_guard lock(mutex_);
    PairState s;
    for (const PairRule& r : content_.pairs) {
        const bool hit =
            (matches(r.wireA, a) && matches(r.wireB, b)) || (matches(r.wireA, b) && matches(r.wireB, a));
        // A wire paired with itself gets the default state.
        if (!hit || a == b) continue;
        // Every matching rule applies in order, and later values override earlier ones per key.
        // With 'pair *-* vdc=0' then 'pair 4-5 vdc=-48', pair(5, 4) has vdc -48 and pair(1, 2) has
        // vdc 0.
        for (const auto& [key, v] : r.values) {
            if (key == "vdc") s.vdc = v;
            if (key == "vac") s.vac = v;
            if (key == "idc") s.idc = v;
            if (key == "iac") s.iac = v;
            if (key == "res") s.res = v;
            if (key == "cap") s.cap = v;
        }
    }
    return s;
}

std::vector<Reflection> LineModel::reflections() const {
    std::lock_guard lock(mutex_);
    return content_.reflections;
}

std::vector<Junction> LineModel::junctions() const {
    std::lock_guard lock(mutex_);
    return content_.junctions;
}

std::vector<Carrier> LineModel::carriers() const {
    std::lock_guard lock(mutex_);
    return content_.carriers;
}

std::vector<Tone> LineModel::tones() const {
    std::lock_guard lock(mutex_);
    return content_.tones;
}

std::optional<Balance> LineModel::balance(int a, int b) const {
    std::lock_guard lock(mutex_);
    std::optional<Balance> found;
    // The last matching balance wins.
    for (const Balance& r : content_.balances)
        if ((matches(r.wireA, a) && matches(r.wireB, b)) || (matches(r.wireA, b) && matches(r.wireB, a)))
            found = r;
    return found;
}

std::vector<LineSound> LineModel::sounds() const {
    std::lock_guard lock(mutex_);
    return content_.sounds;
}

} // namespace sim

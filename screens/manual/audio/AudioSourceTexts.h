#pragma once
// The source line and the digital radio's text of both audio screens, from the audio source and the
// installed phone system's names (empty names when none is installed: then no empty brackets).

#include <string>

class AudioSourceTexts {
public:
    static std::string sourceLine(bool digital, const std::string& longName) {
        return digital ? "Digital Decode" + named(longName) : " Analog Audio ";
    }
    static std::string digitalRadio(const std::string& shortName) { return "Test Digital Decode" + named(shortName); }
    // The current system's long and short names, or empty ones.
    static void currentNames(std::string& longName, std::string& shortName);

private:
    static std::string named(const std::string& name) { return name.empty() ? std::string() : " (" + name + ")"; }
};

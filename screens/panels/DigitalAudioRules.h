#pragma once
// What the Digital Audio panel (204) enables and sends, as plain functions: the PBX audio byte (bits
// 0-1 the channel mode: 2 Primary, 1 Secondary, 3 Mixed; 0x20 µ-law) and the enabling by the audio
// source, the test kind and the running flag.

#include <cstdint>

class DigitalAudioRules {
public:
    static constexpr std::uint8_t kSecondary = 1, kPrimary = 2, kMixed = 3;
    static constexpr std::uint8_t kModeMask = 0x03;
    static constexpr std::uint8_t kMuLaw = 0x20;
    static constexpr int kChannels = 4; // shown as "1".."4", data 0..3

    // The byte with the channel mode and the codec law replaced.
    static std::uint8_t audioByte(std::uint8_t byte, std::uint8_t mode, bool muLaw) {
        const auto b = static_cast<std::uint8_t>((byte & ~kModeMask) | (mode & kModeMask));
        return static_cast<std::uint8_t>(muLaw ? b | kMuLaw : b & ~kMuLaw);
    }
    // The channel mode, codec and channel controls and Reset: only on the decode path of an audio screen.
    static bool settingsEnabled(int kind, bool digital) { return digital && (kind == 8 || kind == 19); }
    // "Digital Decode": the manual audio screen, and the sequence audio screen between runs.
    static bool decodeEnabled(int kind, bool running) { return kind == 8 || (kind == 19 && !running); }
};

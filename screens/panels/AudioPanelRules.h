#pragma once
// What the Audio panel (165) enables and checks, as plain functions of the active test kind, the audio
// source, the running flag and the analog front end's mode; and its two sliders' arithmetic.

#include <cstdint>

class AudioPanelRules {
public:
    // Front-end mode bits.
    static constexpr std::uint8_t kPre = 0x02;
    static constexpr std::uint8_t kBandpassOff = 0x04;
    static constexpr std::uint8_t kInputPath = 0x38;
    static constexpr std::uint8_t kAm = 0x10;
    static constexpr std::uint8_t kFm = 0x08;
    static constexpr std::uint8_t kDigitalPath = 0x40;
    static constexpr std::uint8_t kAutoGain = 0x80;

    static constexpr int kVolumeMinPos = 38, kVolumeMaxPos = 108;
    static constexpr int kGainMax = 200;

    struct Enables {
        bool mute = false, sliders = false, digitalButton = false, autoGain = false, pre = false,
             bandpass = false, amFm = false, decode = false;
        bool operator==(const Enables&) const = default;
    };
    // AM and FM show the mode (the RF spectrum kinds), AM alone (the RF level kinds) or neither.
    enum class AmFmShown { FromMode, AmOnly, Neither };
    struct Checks {
        bool am = false, fm = false;
        bool operator==(const Checks&) const = default;
    };

    static Enables enables(int kind, bool digital, bool running);
    static AmFmShown amFmShown(int kind);
    static Checks amFmChecks(int kind, std::uint8_t mode);
    // The RF spectrum kinds (2, 13) show the radios; only kind 2 lets a click change the input path.
    static bool amFmWritable(int kind) { return kind == 2; }
    // The VoIP capture kind (11) keeps the gain position but sends no front-end request.
    static bool gainSends(int kind) { return kind != 11; }
    // The FDR and tracer kinds (5, 9, 16) take no volume, gain or knob.
    static bool usable(int kind) { return kind != 5 && kind != 9 && kind != 16; }

    static int volumePosition(std::uint8_t volume);
    static std::uint8_t volumeLevel(int position);
    static int gainPosition(std::uint8_t level);
    static std::uint8_t gainLevel(int position);
};

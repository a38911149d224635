#pragma once
// The line under test as the simulated boards see it, loaded from a scenario file. One record a line:
//
//   # comment
//   pair 4-5 vdc=-48 vac=0 res=1e7 cap=5.2e-9   wires 1-8, shield, earth; * is any of wires 1-8
//   reflection pair=4-5 distance=100 kind=open  FDR: open or short end, or a tap, at metres
//   junction pair=1-2 distance=3 second=-60 third=-75   NLJD response in dBm
//   carrier freq=1200 level=-40 [pair=1-2]      RF carrier, kHz and dBm (no pair: at the antenna)
//   tone pair=4-5 freq=440 level=-13            audio tone, Hz and dBm
//   balance pair=3-6 value=250 form=scalar      the pair's answer to a line-balance sweep (* for any
//                                               wire): its impedance in ohms as a scalar or profile
//                                               reply, or form=silent for a pair that never answers
//   audio pair=2-3 kind=speech level=-20        speech-like noise at a peak level in dBm
//   audio pair=1-2 kind=silence                 nothing at all on the pair (no hum, tone or noise)
//   set power 20 0                              a board state the simulator starts with (its
//                                               command input's commands: Simulator::command)
//
// Pair records apply in order, later ones over earlier ones, so a wildcard line sets the background
// and specific lines follow it.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct PairState {
    double vdc = 0;   // volts
    double vac = 0;   // volts rms
    double idc = 0;   // amperes
    double iac = 0;   // amperes rms
    double res = 1e9; // ohms
    double cap = 0;   // farads
};

struct Reflection {
    int wireA = 0, wireB = 0;
    double distance = 0;       // metres
    std::string kind = "open"; // "open", "short", "tap"
    double level = 0;          // dB, the reflected level relative to a full reflection
};

struct Junction {
    int wireA = 0, wireB = 0;
    double distance = 0;
    double second = -120; // dBm
    double third = -120;  // dBm
};

struct Carrier {
    int wireA = 0, wireB = 0; // 0, 0: at the antenna
    double freq = 0;          // kHz
    double level = -120;      // dBm
};

struct Tone {
    int wireA = 0, wireB = 0;
    double freq = 0;     // Hz
    double level = -120; // dBm
};

struct Balance {
    int wireA = 0, wireB = 0;
    double value = 100;           // ohms
    std::string form = "profile"; // "profile", "scalar", "silent"
};

struct LineSound {
    int wireA = 0, wireB = 0;
    std::string kind = "speech"; // "speech" or "silence"
    double level = -120;         // dBm (speech)
};

class LineModel {
public:
    static constexpr int kShield = 9;
    static constexpr int kEarth = 10;

    // Parses a scenario; on failure the model is unchanged and error reads "<source>:<line>: <why>".
    bool parse(std::string_view text, std::string& error, const std::string& source = "scenario");
    bool load(const std::string& path, std::string& error);

    // The state between two wires (1-8, kShield, kEarth), in either order.
    PairState pair(int wireA, int wireB) const;
    std::vector<Reflection> reflections() const;
    std::vector<Junction> junctions() const;
    std::vector<Carrier> carriers() const;
    std::vector<Tone> tones() const;
    // The balance record of a pair (either order), the last one given; none without a record.
    std::optional<Balance> balance(int wireA, int wireB) const;
    std::vector<LineSound> sounds() const;
    // The "set" records in file order: where each stands ("<source>:<line>") and its command.
    std::vector<std::pair<std::string, std::string>> settings() const;

private:
    struct PairRule {
        int wireA = 0, wireB = 0; // 0 = any of wires 1-8
        std::vector<std::pair<std::string, double>> values;
    };
    struct Content {
        std::vector<PairRule> pairs;
        std::vector<Reflection> reflections;
        std::vector<Junction> junctions;
        std::vector<Carrier> carriers;
        std::vector<Tone> tones;
        std::vector<Balance> balances;
        std::vector<LineSound> sounds;
        std::vector<std::pair<std::string, std::string>> settings;
    };
    static bool parseLine(std::string_view line, Content& into, std::string& why);
    static bool parseBalance(const std::vector<std::string>& w, Content& into, std::string& why);

    mutable std::mutex mutex_;
    Content content_;
};

} // namespace sim

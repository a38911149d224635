#pragma once
// The analog board's FDR bridge as a real one is: it does not report the line's reflection Γ itself but
// M = E00 + E01E10·Γ / (1 − E11·Γ), with a leakage E00, a source mismatch E11 and a tracking E01E10 that
// all change with frequency (the bridge's own few metres of internal path, a tracking that falls off
// towards the top of the band). Every FDR sample of the board and its factory calibration go through
// it, so the host's three-standard correction has real work to do and a wrong term shows.

#include <complex>

namespace sim {

class FdrBridge {
public:
    using Complex = std::complex<double>;

    // The bridge's reading of a reflection at a frequency.
    static Complex reading(Complex gamma, double hertz);

    static Complex leakage(double hertz);  // E00
    static Complex mismatch(double hertz); // E11
    static Complex tracking(double hertz); // E01E10
};

} // namespace sim

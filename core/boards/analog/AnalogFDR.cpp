/*
 * Turns the analog board's frequency-domain reflectometer sweeps into calibrated traces and single
 * values. Each sweep arrives as two byte halves from setRaw or takeHalf, paired under the mutex.
 * processResults then acts on the FdrMode setting: it either stores the pair as one of three
 * standards of range 0 (80K) or range 1 (20K), from which error terms follow, or it corrects the
 * pair, inverse-transforms it with fft and makes a trace. correctPoint and profile apply the
 * range-0 correction to single samples and to a profile.
 */
#include "core/boards/analog/AnalogFDR.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/FDRSweepConfig.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Tick.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

// Per range: standards 1 (reflection +1), 2 (-1) and 3 (0, also the error term E00), E11, E01E10.
struct AnalogFDR::Range {
    std::vector<Complex> s1 = std::vector<Complex>(kPoints);
    std::vector<Complex> s2 = std::vector<Complex>(kPoints);
    std::vector<Complex> s3 = std::vector<Complex>(kPoints);
    std::vector<Complex> e11 = std::vector<Complex>(kPoints);
    std::vector<Complex> e01e10 = std::vector<Complex>(kPoints);
    // present[k] marks standard k + 1 as stored; a trace needs all three.
    bool present[3] = {false, false, false};
};

namespace {

bool finite(AnalogFDR::Complex c) {
    return std::isfinite(c.real()) && std::isfinite(c.imag());
}

// a / b, or nothing when b is zero or the quotient is not a number.
bool divide(AnalogFDR::Complex a, AnalogFDR::Complex b, AnalogFDR::Complex& out) {
    // A zero or non-finite divisor, or a non-finite quotient, gives false, and out is left
    // unchanged then.
    if (b == AnalogFDR::Complex(0.0, 0.0) || !finite(b)) return false;
    out = a / b;
    return finite(out);
}

} // namespace

AnalogFDR::AnalogFDR(const FDRSweepConfig& sweepConfig)
    : sweepConfig_(sweepConfig), ranges_{std::make_unique<Range>(), std::make_unique<Range>()},
      corrected_(kPoints), transform_(kPoints), measured_(kPoints) {}

AnalogFDR::~AnalogFDR() = default;

AnalogFDR::Range& AnalogFDR::rangeFor(int range) {
    // Any range other than 0 selects the second set, so 1 and any other non-zero value are the
    // same.
    return *ranges_[range == 0 ? 0 : 1];
}

void AnalogFDR::setRaw(const std::uint8_t* halfA, const std::uint8_t* halfB, std::size_t length,
                       int notifyObservers) {
    // A short block fills only its first length positions; the rest keep the previous sweep's
    // bytes.
    if (length > kPoints) length = kPoints;
    if (length != kPoints)
        plat::debugRaw("There's the problem -- we're only getting %d FFT bytes\r\n",
                       static_cast<int>(length));
    bool stored = false;
    {
        std::lock_guard lock(mutex_);
        if (halfA != nullptr) {
            std::copy(halfA, halfA + length, halfA_.begin());
            haveA_ = 1;
            stored = true;
        }
        if (halfB != nullptr) {
            std::copy(halfB, halfB + length, halfB_.begin());
            haveB_ = 1;
            stored = true;
        }
        // Once both halves are in, busy_ and the flags clear together, and the next pair must
        // arrive anew.
        if (haveA_ && haveB_) busy_ = haveA_ = haveB_ = 0;
    }
    if (stored && notifyObservers) notify(0);
}

bool AnalogFDR::takeHalf(bool first, const std::uint8_t* data, std::size_t length) {
    if (data == nullptr || length < kPoints) return false;
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        // Between sweepRequested and sweepConfirmed every half is refused, and nothing is stored.
        if (!resultsAccepted_) return false;
        auto& half = first ? halfA_ : halfB_;
        changed = !std::equal(half.begin(), half.end(), data);
        std::copy(data, data + kPoints, half.begin());
        std::uint32_t& have = first ? haveA_ : haveB_;
        // A first arrival counts as a change even when its bytes equal the old ones, as does
        // completing the pair.
        changed = changed || have == 0;
        have = 1;
        if (haveA_ && haveB_) {
            busy_ = haveA_ = haveB_ = 0;
            changed = true;
        }
    }
    if (changed) notify(0);
    return true;
}

void AnalogFDR::getRawBuffers(std::array<std::uint8_t, kPoints>& halfA,
                              std::array<std::uint8_t, kPoints>& halfB) const {
    std::lock_guard lock(mutex_);
    halfA = halfA_;
    halfB = halfB_;
}

const double* AnalogFDR::get80KTrace(std::size_t& count) const {
    count = kTracePoints;
    return trace80K_.data();
}

const double* AnalogFDR::get20KTrace(std::size_t& count) const {
    count = kTracePoints;
    return trace20K_.data();
}

bool AnalogFDR::isBusy() const {
    std::lock_guard lock(mutex_);
    return busy_ != 0;
}

void AnalogFDR::reset80K() {
    std::lock_guard lock(mutex_);
    // Resetting marks a sweep as pending and drops any half already received, so halves of an
    // older sweep cannot pair with new ones.
    busy_ = 1;
    haveA_ = haveB_ = 0;
    trace80K_.fill(0.0);
}

void AnalogFDR::reset20K() {
    std::lock_guard lock(mutex_);
    busy_ = 1;
    haveA_ = haveB_ = 0;
    trace20K_.fill(0.0);
}

void AnalogFDR::resetScalar() {
    // Sets the scalar result to -1 with notification and forgets profile halves received so far.
    FdrScalarResult.set(-1, 1);
    std::lock_guard lock(mutex_);
    haveProfileA_ = haveProfileB_ = 0;
}

void AnalogFDR::resetCalibration() {
    std::lock_guard lock(mutex_);
    for (auto& r : ranges_)
        r->present[0] = r->present[1] = r->present[2] = false;
}

bool AnalogFDR::hasStandard(int range, int standard) const {
    if (standard < 1 || standard > 3) return false;
    std::lock_guard lock(mutex_);
    return ranges_[range == 0 ? 0 : 1]->present[standard - 1];
}

void AnalogFDR::sweepRequested() {
    std::lock_guard lock(mutex_);
    resultsAccepted_ = false;
}

void AnalogFDR::sweepConfirmed() {
    std::lock_guard lock(mutex_);
    resultsAccepted_ = true;
}

bool AnalogFDR::acceptsResults() const {
    std::lock_guard lock(mutex_);
    return resultsAccepted_;
}

std::size_t AnalogFDR::capacitancePointIndex(std::uint8_t point) {
    // Example: point 9 gives (9 - 1) / 4 = 2. Points 1 to 4 give 0, raised to 1, and point 0 also
    // gives 1.
    const std::size_t n = point == 0 ? 1 : static_cast<std::uint8_t>((point - 1) / 4);
    return n < 1 ? 1 : n;
}

void AnalogFDR::processResults() {
    bool busy;
    {
        std::lock_guard lock(mutex_);
        busy = busy_ != 0;
        if (!busy)
            for (std::size_t i = 0; i < kPoints; ++i)
                measured_[i] = Complex(halfA_[i], halfB_[i]);
    }
    if (!busy) {
        const int mode = FdrMode.get();
        // Modes 1-3 store standards 1-3 of range 0 and modes 5-7 those of range 1, so mode 6
        // stores standard 2 of range 1. Mode 0 builds the 80K trace and mode 4 the 20K trace.
        switch (mode) {
        case 1:
        case 2:
        case 3:
            storeStandard(0, mode, measured_);
            break;
        case 5:
        case 6:
        case 7:
            storeStandard(1, mode - 4, measured_);
            break;
        case 0:
            buildTrace(0, measured_);
            break;
        case 4:
            buildTrace(1, measured_);
            break;
        default:
            break;
        }
    }
    std::lock_guard lock(mutex_);
    // Whatever was done, the object is left busy with no halves, so each processed sweep needs a
    // fresh pair.
    busy_ = 1;
    haveA_ = haveB_ = 0;
}

void AnalogFDR::storeStandard(int range, int standard, const std::vector<Complex>& m) {
    Range& r = rangeFor(range);
    std::vector<Complex>& target = standard == 1 ? r.s1 : standard == 2 ? r.s2 : r.s3;
    target = m;
    bool computeTerms;
    {
        std::lock_guard lock(mutex_);
        r.present[standard - 1] = true;
        // Error terms are recomputed only when standard 3 arrives after 1 and 2. Storing 1 or 2
        // later keeps the old terms.
        computeTerms = standard == 3 && r.present[0] && r.present[1];
    }
    if (!computeTerms) return;
    for (std::size_t i = 0; i < kPoints; ++i) {
        Complex e11;
        // Open and short read alike (a zeroed block): no error model at this point; the correction then
        // finds a zero denominator and gives no value there.
        if (!divide(r.s1[i] + r.s2[i] - 2.0 * r.s3[i], r.s1[i] - r.s2[i], e11)) {
            r.e11[i] = 0.0;
            r.e01e10[i] = 0.0;
            continue;
        }
        r.e11[i] = e11;
        // With reflections +1, -1 and 0, s1 - s3 = e01e10 / (1 - e11) and s2 - s3 = -e01e10 / (1 +
        // e11). These give e11 above and this product.
        r.e01e10[i] = (r.s3[i] - r.s2[i]) * (1.0 + e11);
    }
}

AnalogFDR::Complex AnalogFDR::correct(const Range& r, std::size_t i, Complex m, bool& ok) {
    // Inverts m = s3 + e01e10·Γ / (1 - e11·Γ) to Γ = d / (e01e10 + e11·d). ok is false where that
    // denominator is zero.
    const Complex d = m - r.s3[i];
    Complex c;
    ok = divide(d, r.e01e10[i] + r.e11[i] * d, c);
    return ok ? c : Complex(0.0, 0.0);
}

void AnalogFDR::buildTrace(int range, const std::vector<Complex>& m) {
    Range& r = rangeFor(range);
    std::array<double, kTracePoints>& trace = range == 0 ? trace80K_ : trace20K_;
    bool calibrated;
    {
        std::lock_guard lock(mutex_);
        calibrated = r.present[0] && r.present[1] && r.present[2];
    }
    if (!calibrated) {
        // An uncalibrated range yields an all-zero trace instead of uncorrected values.
        trace.fill(0.0);
        return;
    }
    if (FdrRawDump.get() != 0) writeRawDump(range);

    // Range 0 uses the short settings and range 1 the long ones. Positions below skip enter the
    // transform as zero.
    const FdrRangeSettings settings = range == 0 ? sweepConfig_.getShort() : sweepConfig_.getLong();
    for (std::size_t i = 0; i < kPoints; ++i) {
        bool ok;
        corrected_[i] = i < settings.skip ? Complex(0.0, 0.0) : correct(r, i, m[i], ok);
    }
    fft(true, kPoints, corrected_.data(), transform_.data());
    // The sweep's first point lies at start x 20 kHz, not at 0 Hz: an echo delayed by n positions carries
    // the phase exp(-2πi·start·n/(1024·step)) in the transform. Taken back here, an open stays positive and
    // a short negative at every distance, and the loss-widened echo keeps its peak where it belongs.
    const double turn = settings.step == 0 ? 0.0
                                           : 2.0 * M_PI * static_cast<double>(settings.start) /
                                                 (static_cast<double>(kPoints) * static_cast<double>(settings.step));
    for (std::size_t i = 0; i < kTracePoints; ++i) {
        Complex q;
        const Complex t = transform_[i] * std::polar(1.0, turn * static_cast<double>(i));
        // Maps the reflection t to |(1 + t) / (1 - t)| - 1. Example: t = 0 gives 0, t = 0.5 gives
        // 2, and t = -0.5 gives about -0.67.
        trace[i] = divide(1.0 + t, 1.0 - t, q) ? std::abs(q) - 1.0 : 0.0;
        if (!std::isfinite(trace[i])) trace[i] = 0.0;
    }
}

void AnalogFDR::fft(bool inverse, std::size_t n, const Complex* in, Complex* out) {
    // n must be a power of two of at least 2; otherwise out is left untouched.
    if (n < 2 || (n & (n - 1)) != 0 || in == nullptr || out == nullptr) return;
    unsigned bits = 0;
    // Counts trailing zero bits, which for a power of two is log2 n: 1024 gives 10.
    while (!((n >> bits) & 1u))
        ++bits;

    auto reverse = [bits](std::size_t i) {
        std::size_t r = 0;
        for (unsigned b = 0; b < bits; ++b, i >>= 1)
            r = (r << 1) | (i & 1u);
        return r;
    };
    if (in == out) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = reverse(i);
            // Swapping only when j > i exchanges each pair once. For n = 8, 1 and 4 swap, and so
            // do 3 and 6.
            if (j > i) std::swap(out[i], out[j]);
        }
    } else {
        for (std::size_t i = 0; i < n; ++i)
            out[reverse(i)] = in[i];
    }

    // Started at sin(-2δ), sin(-δ), the recurrence yields sin(kδ): the forward transform, exp(-2πi·k·m/n),
    // therefore needs the negative angle, the inverse the positive one.
    const double numerator = inverse ? 2.0 * M_PI : -2.0 * M_PI;
    std::size_t blockEnd = 1;
    for (std::size_t blockSize = 2; blockSize <= n; blockSize <<= 1) {
        const double delta = numerator / static_cast<double>(blockSize);
        // The recurrence w·x1 - x2 first yields angle 0, so the k-th twiddle of a block is
        // exp(i·k·delta), with delta = ±2π / blockSize.
        const double sm2 = std::sin(-2.0 * delta), sm1 = std::sin(-delta);
        const double cm2 = std::cos(-2.0 * delta), cm1 = std::cos(-delta);
        const double w = 2.0 * cm1;
        for (std::size_t i = 0; i < n; i += blockSize) {
            double ar2 = cm2, ar1 = cm1, ai2 = sm2, ai1 = sm1;
            for (std::size_t j = i, k = 0; k < blockEnd; ++j, ++k) {
                const double ar0 = w * ar1 - ar2;
                ar2 = ar1;
                ar1 = ar0;
                const double ai0 = w * ai1 - ai2;
                ai2 = ai1;
                ai1 = ai0;
                const Complex twiddle(ar0, ai0);
                const Complex t = twiddle * out[j + blockEnd];
                // The butterfly pairs each element with its partner half a block on, giving sum
                // and difference.
                out[j + blockEnd] = out[j] - t;
                out[j] += t;
            }
        }
        blockEnd = blockSize;
    }
    // Only the inverse is scaled by 1/n, so a forward pass followed by an inverse pass returns the
    // input.
    if (inverse)
        for (std::size_t i = 0; i < n; ++i)
            out[i] /= static_cast<double>(n);
}

int AnalogFDR::correctPoint(std::uint16_t real, std::uint16_t imaginary, int notifyObservers) {
    bool changed = false;
    std::uint16_t storedReal, storedImag;
    {
        std::lock_guard lock(mutex_);
        // An unchanged pair returns 0 before any recomputation or notification.
        if (real == sampleReal_ && imaginary == sampleImag_) return 0;
        if (real != kNoSample && real != sampleReal_) {
            sampleReal_ = real;
            changed = true;
        }
        // An imaginary part is taken only once a real part below kNoSample is stored.
        if (imaginary != kNoSample && sampleReal_ < kNoSample && imaginary != sampleImag_) {
            sampleImag_ = imaginary;
            changed = true;
        }
        storedReal = sampleReal_;
        storedImag = sampleImag_;
    }
    const std::uint8_t point = FdrCapacitancePoint.get();
    if (imaginary != kNoSample && storedReal < kNoSample && point != 0) {
        // The sample is corrected with range 0's terms at the position chosen by the capacitance
        // point.
        const std::size_t n = capacitancePointIndex(point);
        const FdrRangeSettings shortRange = sweepConfig_.getShort();
        bool ok;
        const Complex s11 = correct(rangeFor(0), n, Complex(storedReal, storedImag), ok);
        Complex z;
        double c = std::numeric_limits<double>::infinity(); // no value: shown as over range
        if (ok && divide(100.0 * (1.0 + s11), 1.0 - s11, z)) {
            // The divisor uses that position's sweep value, start + step·n, and the imaginary part
            // of z. A zero product leaves the value as infinity.
            const double denominator =
                (shortRange.start + static_cast<double>(shortRange.step) * n) * z.imag() * kTwoPiStep;
            if (denominator != 0.0 && std::isfinite(1.0 / denominator)) c = 1.0 / denominator;
        }
        FdrCapacitance.set(c, notifyObservers);
        std::lock_guard lock(mutex_);
        capacitance_ = c;
    }
    if (changed && notifyObservers) notify(0);
    return changed ? 1 : 0;
}

void AnalogFDR::clearCapacitance() {
    std::lock_guard lock(mutex_);
    capacitance_.reset();
}

std::optional<double> AnalogFDR::capacitance() const {
    std::lock_guard lock(mutex_);
    return capacitance_;
}

int AnalogFDR::profile(const std::uint8_t* first, const std::uint8_t* second, std::size_t length,
                       int notifyObservers) {
    if (length != kProfilePoints) return 0;
    std::array<std::uint8_t, kProfilePoints> a, b;
    {
        std::lock_guard lock(mutex_);
        if (first != nullptr) {
            std::copy(first, first + length, profileA_.begin());
            haveProfileA_ = 1;
        }
        if (second != nullptr) {
            std::copy(second, second + length, profileB_.begin());
            haveProfileB_ = 1;
        }
        // Until both halves are present, this returns 1 with no new result. Completing the pair
        // clears the flags for the next profile.
        if (!(haveProfileA_ && haveProfileB_)) return 1;
        haveProfileA_ = haveProfileB_ = profileBusy_ = 0;
        a = profileA_;
        b = profileB_;
    }
    const Range& r = rangeFor(0);
    Complex sum(0.0, 0.0);
    bool ok = true;
    // Position 0 is skipped. The first position whose correction fails ends the loop and leaves
    // the result at 65535.
    for (std::size_t i = 1; i < kProfilePoints && ok; ++i)
        sum += correct(r, i, Complex(a[i], b[i]), ok);
    std::int32_t result = 65535;
    Complex q;
    if (ok) {
        // Example: a mean of 0 gives q = 1 and a result of 100; a mean of 0.2 gives q = 1.5 and
        // 150.
        const Complex mean = sum * (1.0 / 127.0);
        if (divide(1.0 + mean, 1.0 - mean, q)) {
            const double z = 100.0 * std::abs(q);
            // The value is truncated. Negative, non-finite or values of 65535 and above keep
            // 65535.
            if (std::isfinite(z) && z >= 0.0 && z < 65535.0) result = static_cast<std::uint16_t>(z);
        }
    }
    FdrScalarResult.set(result, notifyObservers);
    return 1;
}

std::string AnalogFDR::rawDumpText(const std::array<std::uint8_t, kPoints>& halfA,
                                   const std::array<std::uint8_t, kPoints>& halfB) {
    std::string text;
    // "(255,255)\r\n" is 11 characters, the longest line, so the reservation covers every dump.
    text.reserve(kPoints * 11);
    for (std::size_t i = 0; i < kPoints; ++i)
        text += plat::formatString("(%d,%d)\r\n", halfA[i], halfB[i]);
    return text;
}

void AnalogFDR::writeRawDump(int range) {
    std::array<std::uint8_t, kPoints> a, b;
    getRawBuffers(a, b);
    // The tick count, as eight hex digits, makes each dump file name distinct per moment.
    const std::string path = plat::formatString(
        range == 0 ? "\\kzo\\FDR%08X_80K.txt" : "\\kzo\\FDR%08X_20K.txt", plat::tickCount());
    const std::string text = rawDumpText(a, b);
    const auto device = plat::DeviceFileSystem::current();
    const plat::FsStatus status = device ? device->writeFile(path, text.data(), text.size())
                                         : plat::FsStatus::fail(std::errc::no_such_device, "no device");
    // A missing device produces a failing status too, so both cases end in this one log line.
    if (!status) plat::debugf("AnalogFDR::processResults", "%s", status.message().c_str());
}

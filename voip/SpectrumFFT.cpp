#include "voip/SpectrumFFT.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace voip {

SpectrumFFT::SpectrumFFT() : pi_(4.0 * std::atan(1.0)), twoPi_(2.0 * pi_) {}

float SpectrumFFT::magnitude(int bin) const {
    const float re = real(bin), im = imag(bin);
    return std::sqrt(re * re + im * im);
}

void SpectrumFFT::transform(const float* input, int count, int size, int sign) {
    size = std::clamp(size, 2, kMaxPoints);
    float* data = work_.data();
    for (int i = 0; i < size; ++i) {
        data[2 * i] = i < count ? input[i] : 0.0f;
        data[2 * i + 1] = 0.0f;
    }
    // Bit-reversal reordering over the interleaved pairs.
    const int n = 2 * size;
    for (int i = 0, j = 0; i < n; i += 2) {
        if (j > i) {
            std::swap(data[j], data[i]);
            std::swap(data[j + 1], data[i + 1]);
        }
        int m = size;
        while (m >= 2 && j >= m) {
            j -= m;
            m >>= 1;
        }
        j += m;
    }
    // Butterflies over spans 2, 4, ... with the twiddle factor from the recurrence
    // w <- w + w (cos t - 1) + i w sin t, in single precision.
    for (int mmax = 2; n > mmax;) {
        const int istep = mmax << 1;
        const float theta = static_cast<float>(sign * (twoPi_ / mmax));
        const float wtemp = std::sin(0.5f * theta);
        const float wpr = -2.0f * wtemp * wtemp;
        const float wpi = std::sin(theta);
        float wr = 1.0f, wi = 0.0f;
        for (int m = 0; m < mmax; m += 2) {
            for (int i = m; i < n; i += istep) {
                const int j = i + mmax;
                const float tempr = wr * data[j] - wi * data[j + 1];
                const float tempi = wr * data[j + 1] + wi * data[j];
                data[j] = data[i] - tempr;
                data[j + 1] = data[i + 1] - tempi;
                data[i] += tempr;
                data[i + 1] += tempi;
            }
            const float wt = wr;
            wr = wr * wpr - wi * wpi + wr;
            wi = wi * wpr + wt * wpi + wi;
        }
        mmax = istep;
    }
    // The strongest bin above 2, if any beats bin 2; stored one lower.
    int reference = 2;
    found_ = false;
    auto power = [&](int k) { return data[2 * k] * data[2 * k] + data[2 * k + 1] * data[2 * k + 1]; };
    float best = power(reference);
    for (int k = 3; k <= size / 2; ++k) {
        const float p = power(k);
        if (p > best) {
            best = p;
            reference = k;
            found_ = true;
        }
    }
    peakBin_ = reference - 1;
}

void SpectrumFFT::applyHamming(const float* input, int count) {
    const int n = std::clamp(count, 0, kMaxPoints);
    // w(i) = 0.54 - 0.46 cos(2 pi (i + 1) / n) over the first half: the rising half of a Hamming window
    // of n + 1 points, so the weights climb from about 0.08 to 1 where the unweighted half begins.
    for (int i = 0; i < n; ++i) {
        if (i < n / 2)
            window_[i] = static_cast<float>(input[i] * (0.54 - 0.46 * std::cos(twoPi_ * (i + 1) / n)));
        else
            window_[i] = input[i];
    }
}

} // namespace voip

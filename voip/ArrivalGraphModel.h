#pragma once
// What the arrival graph draws, one value per pixel column: in the Packet Hits and Payload kinds each
// column's height is its value x 0.88, at most 0.88 of the height, joined by one line; in the Frequency
// kind the values from column 10 on are scaled between their smallest and largest to 0.88 of the
// height, and the current heights, their running average (taken whole while fewer than two paints
// are counted, then the mean of the last three) and a peak hold give up to three lines.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace voip {

class ArrivalGraphModel {
public:
    static constexpr int kColumns = 2048;
    static constexpr int kFirstFrequencyColumn = 10;
    static constexpr double kTop = 0.88;
    enum Kind { Frequency = 0, PacketHits = 1, Payload = 2 };

    // The heights of one paint, measured up from the bottom, from column `first` on.
    struct Paint {
        bool grid = false;     // the grey grid of the Packet Hits and Payload kinds
        bool curves = false;   // false: the skip flag ended the paint after the background
        int first = 0;
        std::vector<int> current, average, peak; // empty: that line is not drawn
    };

    // Skip the next paint's curves, empty the captions, zero values, averages and peaks.
    void reset();
    void setKind(int kind) { kind_ = kind; }
    int kind() const { return kind_; }
    void setValues(const double* values, int count);
    // The spectrum options of the Frequency kind.
    void setCurrent(bool on) { current_ = on; }
    void setAverage(bool on) { average_ = on; }
    void setPeak(bool on) { peak_ = on; }
    bool current() const { return current_; }
    bool average() const { return average_; }
    bool peak() const { return peak_; }
    void clearAverages();
    void clearPeaks() { peaks_.fill(0); }
    void clearValues() { values_.fill(0.0); }

    // One paint of a drawing area `width` x `height` pixels: updates the average and the peak hold.
    Paint paint(int width, int height);

    std::array<std::string, 3> captions;
    int averageCount() const { return averageCount_; }

private:
    std::array<double, kColumns> values_{};
    std::array<std::uint32_t, kColumns> averages_{};
    std::array<std::uint32_t, kColumns> peaks_{};
    int averageCount_ = 0;
    int kind_ = Frequency;
    bool current_ = false, average_ = true, peak_ = false;
    bool skip_ = true;
};

} // namespace voip

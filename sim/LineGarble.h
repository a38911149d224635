#pragma once
// The garbling of a noisy line: each byte, at the given rate, is replaced by a random byte or has one
// inserted before it (even odds). The links apply it to what the boards send; benchmarks use it to feed
// the host's parser without a line. flipBits is a line whose bytes keep their places: each byte, at the
// rate, comes with one of its eight bits turned over.

#include <cstdint>
#include <random>
#include <vector>

namespace sim {

class LineGarble {
public:
    static std::vector<std::uint8_t> apply(const std::vector<std::uint8_t>& bytes, double rate,
                                           std::mt19937& random);
    static std::vector<std::uint8_t> flipBits(const std::vector<std::uint8_t>& bytes, double rate,
                                              std::mt19937& random);
};

} // namespace sim

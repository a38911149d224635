#pragma once
// Small analog-board results that are only a few bytes: the sense lines (reply 23, nine bytes of which
// at least eight come), the two auxiliary bytes (40/41, 42/43) and the status blocks of five (66/67) and
// sixteen bytes (74/75). Each byte is an ObservableByte set with notification; the block then notifies
// once when any of them changed. Their meaning is kept as the bytes themselves.

#include "core/feature/BoardFeature.h"
#include "core/model/ObservableValues.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class AnalogByteBlock : public BoardFeature {
public:
    static constexpr std::uint32_t kTimeoutMs = 400;

    // codes: the replies taken; query: the query command; size: the bytes kept; minLength: the shortest
    // reply taken.
    AnalogByteBlock(FramedComm& link, std::initializer_list<std::uint8_t> codes, std::uint8_t query,
                    std::size_t size, std::size_t minLength);
    ~AnalogByteBlock() override;

    std::size_t size() const { return bytes_.size(); }
    ObservableByte& byte(std::size_t index) { return *bytes_.at(index); }
    std::uint8_t get(std::size_t index) const { return bytes_.at(index)->get(); }
    // Sets one byte (the start-up presets bytes 0 and 1 of the 16-byte block).
    int set(std::size_t index, std::uint8_t value, int notifyObservers);

    int query(std::uint32_t tries, plat::Event* cancel);

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    const std::vector<std::uint8_t> codes_;
    const std::uint8_t query_;
    const std::size_t minLength_;
    std::vector<std::unique_ptr<ObservableByte>> bytes_;
};

#pragma once
// Replies 36/37 of the SMC board: their content has no use yet; a reply of at least three bytes only
// tells the observers that the board answered.

#include "core/feature/BoardFeature.h"

#include <cstdint>

class SmcSetting final : public BoardFeature {
public:
    static constexpr std::uint8_t kSetCommand = 36;
    static constexpr std::uint8_t kQueryCommand = 37;
    static constexpr std::size_t kMinLength = 3;

    explicit SmcSetting(FramedComm& link);
    ~SmcSetting() override;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
};

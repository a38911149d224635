#pragma once
// The SMC board's eight line-sense inputs (set 56, query 57; replies carry at least eight bytes). Input
// 6 is the microphone sense, input 7 the headphone sense.

#include "core/feature/BoardFeature.h"
#include "core/model/ObservableValues.h"

#include "platform/base/Event.h"

#include <array>
#include <cstdint>

class SenseInputs final : public BoardFeature {
public:
    static constexpr std::uint8_t kSetCommand = 56;
    static constexpr std::uint8_t kQueryCommand = 57;
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::size_t kCount = 8;
    static constexpr std::size_t kMicrophone = 6;
    static constexpr std::size_t kHeadphone = 7;

    explicit SenseInputs(FramedComm& link);
    ~SenseInputs() override;

    ObservableByte& input(std::size_t index) { return inputs_.at(index); }
    std::uint8_t value(std::size_t index) const { return inputs_.at(index).get(); }

    int set(std::uint8_t value, std::uint32_t count, plat::Event* cancel);
    // Only UI-thread waiters are released by a reply: the system sends this query without waiting
    // (count 0); a direct wait never ends answered.
    int query(std::uint32_t count, plat::Event* cancel);

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    std::array<ObservableByte, kCount> inputs_;
};

#pragma once
// The speaker volume as the SMC board reports it (set 28, query 29), with a mute flag: a level of 0
// mutes and keeps the last audible level, so the screens can show it and unmuting returns to it.

#include "core/feature/ByteBoardModel.h"

#include <atomic>

class Volume final : public ByteBoardModel {
public:
    static constexpr std::uint8_t kSetCommand = 28;
    static constexpr std::uint8_t kQueryCommand = 29;

    explicit Volume(FramedComm& link);

    bool isMuted() const { return muted_.load() != 0; }
    // Sends level 0; answered once the board reports the volume muted.
    int silence(std::uint32_t count, plat::Event* cancel) { return set(std::uint8_t{0}, count, cancel); }

protected:
    void store(std::uint8_t value) override;
    std::uint8_t reported() const override { return isMuted() ? 0 : get(); }
    bool answers(std::uint8_t requested) const override;

private:
    std::atomic<std::uint32_t> muted_{0};
};

#pragma once
// A board setting held as one byte (audio source, volume, backlight): the byte as the board last
// reported it, a set request (one data byte) and a query request (no data), answered when the stored
// byte is the requested one.
//
// A value the board must end up with (setOwed: a speaker level given back, a source put back) that it
// did not confirm stays owed until a later set of the setting, or its retelling, is confirmed; whoever
// watches the board (OwedSettings) retells it once the board is heard again.

#include "core/feature/BoardFeature.h"
#include "core/model/ObservableValues.h"

#include "platform/base/Event.h"

#include <cstdint>
#include <mutex>

class ByteBoardModel : public ObservableScalar<std::uint8_t, BoardFeature> {
public:
    static constexpr std::uint32_t kTimeoutMs = 400;

    ByteBoardModel(FramedComm& link, int board, std::uint8_t setCode, std::uint8_t queryCode);
    ~ByteBoardModel() override;

    using ObservableScalar::set;
    // Result 1 when the board confirmed the value.
    int set(std::uint8_t value, std::uint32_t count, plat::Event* cancel);
    // The same, the value owed when the board does not confirm it.
    int setOwed(std::uint8_t value, std::uint32_t count, plat::Event* cancel);
    int query(std::uint32_t count, plat::Event* cancel);
    // Whether a value is owed; since: the tick its last try ended.
    bool owes() const;
    bool owes(std::uint32_t& since) const;
    // Sends the value owed again, unless a later set came meanwhile; 1 when nothing is owed any more.
    int retell(std::uint32_t count, plat::Event* cancel);

    // Replies of either code with at least one byte: stored (notifying on a change), waiters signalled.
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

protected:
    virtual void store(std::uint8_t value) { set(value, 1); }
    // Whether the stored state answers a set request for this value.
    virtual bool answers(std::uint8_t requested) const { return get() == requested; }

private:
    int send(std::uint8_t value, std::uint32_t count, plat::Event* cancel, bool owed);

    mutable std::mutex owedMutex_;
    std::uint64_t asks_ = 0; // sets begun
    bool owed_ = false;
    std::uint8_t owedValue_ = 0;
    std::uint32_t owedSince_ = 0;
    const std::uint8_t setCode_;
    const std::uint8_t queryCode_;
};

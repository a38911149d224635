#pragma once
// A board setting held as one byte (audio source, volume, backlight): the byte as the board last
// reported it, a set request (one data byte) and a query request (no data), answered when the stored
// byte is the requested one.
//
// A setting the board must end up with (oweTo: the speaker level, the listening source) is owed where
// the board did not confirm it (OwedWork), whoever set it (the operator, a put-back, a park): the newest
// set of it, confirmed or not, takes the place of an older one owed, so the newest is what reaches the
// board once it is heard again. Such sets go one at a time: a newer one waits for an older value told
// again that is already on its way, and one told again goes no more once a newer set began.

#include "core/feature/BoardFeature.h"
#include "core/model/BoardLines.h"
#include "core/model/ObservableValues.h"

#include "platform/base/Event.h"

#include <cstdint>
#include <mutex>

class OwedWork;

class ByteBoardModel : public ObservableScalar<std::uint8_t, BoardFeature> {
public:
    static constexpr std::uint32_t kTimeoutMs = 400;
    // The kind of its debts (OwedWork), and the tries of one told again.
    static constexpr int kOwedKind = 0x4256;
    static constexpr std::uint32_t kRetellTries = 3;

    ByteBoardModel(FramedComm& link, int board, std::uint8_t setCode, std::uint8_t queryCode);
    ~ByteBoardModel() override;

    // Before any set: what the board does not confirm of this setting is owed there, on its line.
    void oweTo(OwedWork& owed, BoardLines::Line line);

    using ObservableScalar::set;
    // Result 1 when the board confirmed the value.
    int set(std::uint8_t value, std::uint32_t count, plat::Event* cancel);
    int query(std::uint32_t count, plat::Event* cancel);

    // Replies of either code with at least one byte: stored (notifying on a change), waiters signalled.
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

protected:
    virtual void store(std::uint8_t value) { set(value, 1); }
    // Whether the stored state answers a set request for this value.
    virtual bool answers(std::uint8_t requested) const { return get() == requested; }

private:
    // The owed value told again on the board's line, unless a newer set began since it was owed.
    int retell(std::uint8_t value, std::uint64_t ask, plat::Event* cancel);
    int send(std::uint8_t value, std::uint32_t count, plat::Event* cancel);

    std::mutex asksMutex_;
    std::uint64_t asks_ = 0; // sets begun
    std::mutex sendMutex_;   // a set of an owed setting on its way: one at a time
    OwedWork* owed_ = nullptr;
    BoardLines::Line line_ = BoardLines::kSmc;
    const std::uint8_t setCode_;
    const std::uint8_t queryCode_;
};

#pragma once
// A board setting held as one byte (audio source, volume, backlight): the byte as the board last
// reported it, a set request (one data byte) and a query request (no data), answered when the stored
// byte is the requested one.
//
// Each set of it is an ask, numbered in the order asked; the newest ask wins: an older set still on its
// way sends no frame once a newer ask began (each frame is decided as it goes, under the lock the
// numbers are taken under, and the older's wait for its reply is cut at once), so per setting the frames
// leave in the order asked, and a newer set never waits behind an older one's tries.
//
// A setting the board must end up with (oweTo: the speaker level, the listening source) is owed where
// the board did not confirm it (OwedWork), whoever set it (the operator, a put-back, a park): the newest
// set of it, confirmed or not, takes the place of an older one owed, so the newest is what reaches the
// board once it is heard again; it counts as taken, with no frame more, once a reply that came after it
// was asked shows the board holding it (the reply to a last try, which the request does not wait for).
//
// A screen's set-up or put-back told on a board (OwedWork's asks) sets this setting as the ask it is,
// made when the screen asked it: told (again) after a newer ask of the setting was made, it sends
// nothing of it.

#include "core/feature/BoardFeature.h"
#include "core/model/BoardLines.h"
#include "core/model/ObservableValues.h"

#include "platform/base/Event.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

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
    // Result 1 when the board confirmed the value. A set made while a debt is told again is that old
    // ask's, not a new one.
    int set(std::uint8_t value, std::uint32_t count, plat::Event* cancel);
    // A new ask of the setting, for this value, begins now (an older set on its way sends nothing
    // more); the value goes with set(value, ask, ...) later, unless a newer ask began meanwhile.
    std::uint64_t newAsk(std::uint8_t value);
    // The value of the newest ask, still to be sent, on its way or owed, until a reply shows the board
    // holding it: what the board is to end up with. Otherwise (no ask yet, or the newest taken) the
    // value the board reported, which follows a change the board makes on its own.
    std::uint8_t asked() const;
    int set(std::uint8_t value, std::uint64_t ask, std::uint32_t count, plat::Event* cancel);
    int query(std::uint32_t count, plat::Event* cancel);

    // Replies of either code with at least one byte: stored (notifying on a change), waiters signalled.
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

protected:
    virtual void store(std::uint8_t value) { set(value, 1); }
    // The value the board reported, as a set would ask it.
    virtual std::uint8_t reported() const { return get(); }
    // Whether the stored state answers a set request for this value.
    virtual bool answers(std::uint8_t requested) const { return get() == requested; }

private:
    // The owed value told again on the board's line, unless a newer ask began since it was owed or a
    // reply since shows the board holding it.
    int retell(std::uint8_t value, std::uint64_t ask, std::uint64_t repliesBefore, plat::Event* cancel);
    int send(std::uint8_t value, std::uint64_t ask, std::uint32_t count, plat::Event* cancel);
    bool takenSince(std::uint8_t value, std::uint64_t repliesBefore) const;
    // Under asksMutex_: an ask of this setting, for this value, begins, made at that number
    // (OwedWork::nextAskNumber).
    std::uint64_t beginAsk(std::uint64_t made, std::uint8_t value);

    std::mutex asksMutex_;
    std::uint64_t asks_ = 0;       // asks begun
    std::uint64_t newestMade_ = 0; // when the newest of them was made
    // The newest ask's value, with kOpen while no reply showed the board holding it (set under
    // asksMutex_; read and closed without it, by the replies).
    static constexpr std::uint32_t kOpen = 0x100;
    std::atomic<std::uint32_t> newest_{0};
    std::vector<BoardCommand*> sending_;    // sets on their way
    std::atomic<std::uint64_t> replies_{0}; // replies stored
    OwedWork* owed_ = nullptr;
    BoardLines::Line line_ = BoardLines::kSmc;
    const std::uint8_t setCode_;
    const std::uint8_t queryCode_;
};

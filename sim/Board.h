#pragma once
// One simulated board: its addresses, the codes the host accepts from it, per-code request handlers
// and the state they keep. Every request the host may send gets a reply with the same code carrying
// the state after the request; a board's own behaviour replaces the default handler code by code.

#include "sim/BootLoader.h"
#include "sim/FirmwareIdentity.h"

#include <array>
#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim {

struct Reply {
    std::uint8_t code = 0;
    std::vector<std::uint8_t> data;
};

class Board {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Data = std::span<const std::uint8_t>;
    // Runs under the board's lock; returns the reply, or nothing to stay silent.
    using Handler = std::function<std::optional<Reply>(std::uint8_t code, Data data)>;

    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;
    virtual ~Board();

    const std::string& name() const { return name_; }                     // "SMC", "AUC", "PBX"
    const std::string& requestAddress() const { return requestAddress_; } // host -> board
    const std::string& replyAddress() const { return replyAddress_; }     // board -> host

    // Answers one request. Nothing when the board is silenced or the code is one the host would
    // refuse in a reply.
    std::optional<Reply> handle(std::uint8_t code, Data data);
    // What a query with this code would answer now, without counting a request (for reports the
    // board sends of its own accord when its state changes).
    std::optional<Reply> report(std::uint8_t code);

    // True when the host takes a reply with this code from this board.
    bool accepts(std::uint8_t code) const { return accepted_.test(code); }
    // Replaces the handler of one code (both codes of a pair are separate entries) and returns the one
    // it replaced (empty: the default reply).
    Handler setHandler(std::uint8_t code, Handler handler);

    // The state of a code pair, as the default handler keeps it (either code of the pair names it).
    Bytes state(std::uint8_t code) const;
    void setState(std::uint8_t code, Bytes bytes);

    // A silenced board reads its requests and answers nothing.
    void setSilent(bool silent) { silent_ = silent; }
    bool silent() const { return silent_; }

    // Identification: the program that runs (application or boot loader) and the two texts.
    void setApplication(const FirmwareIdentity& id);
    void setBootLoader(const FirmwareIdentity& id);
    FirmwareIdentity application() const;
    FirmwareIdentity bootLoader() const;
    // Entering always works; leaving runs the application of a newly written image (see BootLoader),
    // unless the boot loader is made to stay.
    void setInBootLoader(bool inBootLoader);
    bool inBootLoader() const;
    BootLoader& bootLoaderProgram() { return bootLoaderProgram_; }

    // Counters for tests and the log.
    std::size_t framesReceived() const { return framesReceived_; }
    std::size_t framesReceived(std::uint8_t code) const { return framesByCode_[code]; }
    std::size_t repliesSent() const { return repliesSent_; }
    std::size_t unknownRequests() const { return unknownRequests_; }
    void countReplySent() { ++repliesSent_; }
    void resetCounters();

protected:
    Board(std::string name, std::string requestAddress, std::string replyAddress);

    // Declares codes the host accepts, with the shortest reply data it takes (the initial state).
    // Without echo, requests never change the state: for codes whose replies have a layout of their
    // own, where an echo of the request would be refused.
    enum class Echo { Yes, No };
    void accept(std::initializer_list<std::uint8_t> codes, std::size_t minLength, Echo echo = Echo::Yes);
    std::size_t minLength(std::uint8_t code) const { return minLength_[code]; }

    // Handler pieces shared by several boards.
    void installIdentification();
    void installFlash();
    void installBootControl();
    // Reads a big-endian number of n bytes at offset (missing bytes count as 0).
    static unsigned be(Data data, std::size_t offset, std::size_t n);

    // Guards every handler and the state; recursive so handlers can use the accessors.
    mutable std::recursive_mutex mutex_;

private:
    std::optional<Reply> defaultReply(std::uint8_t code, Data data);

    std::string name_;
    std::string requestAddress_;
    std::string replyAddress_;
    std::bitset<256> accepted_;
    std::bitset<256> noEcho_;
    std::array<std::size_t, 256> minLength_{};
    std::array<Handler, 256> handlers_;
    std::map<std::uint8_t, Bytes> state_; // keyed by the even code of the pair
    FirmwareIdentity application_;
    FirmwareIdentity bootLoader_;
    bool inBootLoader_ = false;
    BootLoader bootLoaderProgram_;
    std::atomic<bool> silent_{false};
    std::atomic<std::size_t> framesReceived_{0};
    std::array<std::atomic<std::size_t>, 256> framesByCode_{};
    std::atomic<std::size_t> repliesSent_{0};
    std::atomic<std::size_t> unknownRequests_{0};
};

} // namespace sim

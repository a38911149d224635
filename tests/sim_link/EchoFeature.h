#pragma once
// A stand-in board feature for link tests and benchmarks: it takes the replies of one code pair,
// stores their bytes, always signals its waiters, and sends requests whose answer is judged by the
// stored bytes, as every real feature does (no sequence numbers).

#include "core/feature/BoardCommand.h"
#include "core/feature/BoardFeature.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class EchoFeature : public BoardFeature {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Match = std::function<bool(const Bytes& stored)>;

    EchoFeature(FramedComm& link, int board, std::uint8_t setCode, std::uint8_t queryCode)
        : BoardFeature(link, board), setCode_(setCode), queryCode_(queryCode) {
        listen({setCode, queryCode});
    }
    ~EchoFeature() override { stopListening(); }

    int parse(std::uint8_t, std::uint16_t length, const std::uint8_t* data) override {
        {
            std::lock_guard lock(mutex_);
            stored_.assign(data, data + length);
        }
        ++replies_;
        signalWaiters(0);
        return 1;
    }

    Bytes stored() const {
        std::lock_guard lock(mutex_);
        return stored_;
    }
    std::size_t replies() const { return replies_.load(); }

    // The set-up code with these bytes; answered when the stored state starts with them.
    int set(const Bytes& value, std::uint32_t tries, plat::Event* cancel, std::uint32_t timeoutMs,
            RequestOutcome* outcome = nullptr, std::uint32_t* sends = nullptr) {
        return request(
            setCode_, value,
            [value](const Bytes& s) {
                return s.size() >= value.size() && std::equal(value.begin(), value.end(), s.begin());
            },
            tries, cancel, timeoutMs, outcome, sends);
    }
    // The query code with these bytes; any reply answers.
    int query(const Bytes& data, std::uint32_t tries, plat::Event* cancel, std::uint32_t timeoutMs,
              RequestOutcome* outcome = nullptr, std::uint32_t* sends = nullptr) {
        return request(
            queryCode_, data, [](const Bytes&) { return true; }, tries, cancel, timeoutMs, outcome, sends);
    }

private:
    class Command : public BoardCommand {
    public:
        Command(EchoFeature& feature, std::uint8_t code, const Bytes& data, Match match)
            : feature_(feature), code_(code), data_(data), match_(std::move(match)) {}
        bool send() override { return feature_.sendCommand(code_, data_); }
        bool matches() override { return match_(feature_.stored()); }

    private:
        EchoFeature& feature_;
        std::uint8_t code_;
        const Bytes& data_;
        Match match_;
    };

    int request(std::uint8_t code, const Bytes& data, Match match, std::uint32_t tries, plat::Event* cancel,
                std::uint32_t timeoutMs, RequestOutcome* outcome, std::uint32_t* sends) {
        Command command(*this, code, data, std::move(match));
        attachWaiter(&command, 0, 0);
        const int result = command.execute(tries, cancel, timeoutMs);
        detachWaiter(&command);
        if (outcome) *outcome = command.outcome();
        if (sends) *sends = command.sendCount();
        return result;
    }

    const std::uint8_t setCode_;
    const std::uint8_t queryCode_;
    mutable std::mutex mutex_;
    Bytes stored_;
    std::atomic<std::size_t> replies_{0};
};

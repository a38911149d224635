#pragma once
// A port-less analog/PBX link for the analog features' tests: every frame sent is captured, and an
// optional board stand-in answers a frame at once by handing a reply to a parser, as the reader
// thread would.

#include "tests/core/comm/TestLinks.h"

#include "core/comm/ReplyParser.h"
#include "core/model/Observable.h"
#include "core/model/Observer.h"
#include "platform/base/DebugOutput.h"

#include <functional>
#include <string>

class AnalogFeatureLink : public testlinks::CapturingLink<AnalogPbxComm> {
public:
    using Bytes = testlinks::Bytes;
    // Gets the request's code and data; returns the reply's code and data (code 0: no reply).
    using Board = std::function<std::pair<std::uint8_t, Bytes>(std::uint8_t code, const Bytes& data)>;

    void answerWith(Board board) { board_ = std::move(board); }
    // Echoes each request as its reply.
    void echo() {
        answerWith([](std::uint8_t code, const Bytes& data) { return std::make_pair(code, data); });
    }

    // The data of the n-th frame sent (after address, code and length) and its code.
    Bytes sentData(std::size_t n) const {
        const Bytes f = sent().at(n);
        return Bytes(f.begin() + 6, f.end() - 1);
    }
    std::uint8_t sentCode(std::size_t n) const { return sent().at(n).at(3); }
    std::size_t sentCount() const { return sent().size(); }

protected:
    std::uint32_t writeDevice(const std::uint8_t* data, std::size_t length) override {
        const std::uint32_t r = CapturingLink::writeDevice(data, length);
        if (board_ && length >= 7) {
            const Bytes request(data + 6, data + length - 1);
            auto [code, reply] = board_(data[3], request);
            if (code != 0) {
                if (ReplyParser* p = replies(kAnalogBoard).parser(code))
                    p->parse(code, static_cast<std::uint16_t>(reply.size()), reply.data());
            }
        }
        return r;
    }

private:
    Board board_;
};

// Lines of the debug output while it lives.
class DebugLines {
public:
    DebugLines() {
        plat::DebugOutput::setEnabled(true);
        plat::DebugOutput::setSink([this](std::string_view s) { text += s; });
    }
    ~DebugLines() {
        plat::DebugOutput::resetSink();
        plat::DebugOutput::setEnabled(false);
    }
    std::size_t count(const std::string& what) const {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    std::string text;
};

// Counts the notifications of one model while attached.
class NotifyCount : public Observer {
public:
    explicit NotifyCount(Observable& model) : model_(model) { model_.attach(this, 0, 0); }
    ~NotifyCount() override { model_.detach(this); }
    void update(std::int32_t) override { ++count; }
    int count = 0;

private:
    Observable& model_;
};

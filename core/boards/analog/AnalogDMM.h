#pragma once
// The analog board's multimeter (commands 28/29): selects a function and range on the selected pair,
// polls readings, decodes and scales each reply into the reading of its function, and runs the
// measurement loops (settling waits, error retries, auto-ranging) that the test workers call.
// Capacitance can also be measured through a short FDR sweep.
//
// Requests and waits run on the calling worker; replies are decoded on the link's reader thread. A
// reply reaches a measurement loop through the observable reading of its function, which the loop
// polls; the loop hands its final reading back to its caller.

#include "core/boards/analog/AnalogDMMReading.h"
#include "core/boards/analog/DmmReplyConfirmation.h"
#include "core/boards/analog/DmmRequestLog.h"
#include "core/codecs/DmmReading.h"
#include "core/feature/BoardFeature.h"
#include "core/model/ThreadProxy.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

class AnalogFDR;
class AnalogFDRSweep;
class FDRSweepConfig;
class WirePairSelection;
class WorkerThread;

class AnalogDMM : public BoardFeature {
public:
    static constexpr std::uint8_t kSet = 28;
    static constexpr std::uint8_t kQuery = 29;
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kAnyRange = 64; // selectFunction: any range will do
    static constexpr std::uint32_t kSelectWaitMs = 300;
    static constexpr std::uint32_t kCapSyncSettleMs = 1100;
    static constexpr int kFdrWaits = 20;
    // Measurement frames (function selections and polls) in a row without a reply after which the DMM
    // counts as not answering.
    static constexpr std::uint32_t kSilentAfterSends = 8;
    static constexpr std::uint8_t kFdrDwell = 100;
    // Confirming reads a measurement loop's poll allows: a polled reply whose value waits for its
    // confirmation is read again at once, and three replies decide even on a noisy line.
    static constexpr int kConfirmingReads = 2;
    // The time a reply takes at most on a line that holds nothing up (a round trip takes a few ms); a
    // request unanswered for longer lost its reply unless no newer request is answered by it. Shorter
    // than the measurement loop's fastest poll, so a reply lost on a garbled line never makes the next
    // poll's reply count as its own.
    static constexpr std::uint32_t kReplyWithinMs = 100;

    // What a measurement loop needs of its worker: the waits (a stop ends them early) and the cancel
    // object of the requests (its stop event).
    struct Worker {
        StopCheck& waits;
        plat::Event* cancel;
    };

    AnalogDMM(FramedComm& link, WirePairSelection& selection, AnalogFDRSweep& sweep, AnalogFDR& fdr,
              const FDRSweepConfig& sweepConfig);
    ~AnalogDMM() override;
    static Worker workerOf(WorkerThread& worker);

    // The reading of one of the six functions (Other answers VDC's).
    AnalogDMMReading& reading(DmmFunction function);

    // The board's last reading, of whichever function; a reading of no function (flag 0x80) is also
    // each function's reading. 1 when it changed.
    int setReading(const DmmReading& reading, int notifyObservers);
    DmmReading getReading() const;
    std::uint8_t getHardwareGeneration() const { return generation_.load(); }
    void setDirectPair(std::uint32_t direct) { directPair_.store(direct); }
    void setSettling(std::uint8_t settling) { settling_.store(settling); }
    std::uint8_t getSettling() const { return settling_.load(); }

    int query(std::uint32_t tries, plat::Event* cancel);
    // Command 28 measuring the function on the range on the selected pair; answered when function, range
    // and pair agree.
    int write(DmmFunction function, std::uint8_t range, std::uint32_t tries, plat::Event* cancel);
    // Command 28 with the byte 0: the DMM stops measuring.
    int writeOff(std::uint32_t tries, plat::Event* cancel);

    // Sends 28 until the DMM reports the function (and range, when asked) with a reading; 0 on a stop.
    int selectFunction(DmmFunction function, std::uint8_t range, StopCheck& worker, int matchRange);
    int selectFunctionOnPair(std::uint8_t primary, std::uint8_t secondary, DmmFunction function,
                             std::uint8_t range, StopCheck& worker, int matchRange);

    // One measurement of a function on a pair (a current on a wire: the wire against itself), with the
    // settling waits, error retries and, without a range given, auto-ranging. The reading it ends with,
    // nothing when stopped or a request failed. Capacitance is measured by the DMM while CapacitanceByDmm
    // is set, else through a four-point FDR sweep whose result comes back the same way.
    std::optional<DmmReading> measure(DmmFunction function, std::uint8_t primary, std::uint8_t secondary,
                                      Worker worker, std::optional<std::uint8_t> range);

    // False once kSilentAfterSends measurement frames in a row went unanswered; true again with the next
    // DMM reply. Observers are told at both turns.
    bool answering() const { return unanswered_.load() < kSilentAfterSends; }

    // A reply is believed only when its function byte echoes the measurement last asked for (command 28:
    // the measure bit, the function and, unless any range was asked, the range) and its pair is one the
    // host asked for or confirmed (WirePairSelection::reportPair); the one-byte sum lets a garbled reply
    // through now and then. A reply is judged by the request it answers (DmmRequestLog: what was asked,
    // on which relays, for which measurement loop): while a loop runs only the replies to its own
    // requests are its readings, and a reply to a loop that has ended is taken off the line and nothing
    // in it believed; a reply that answers no request the DMM remembers (garbled, or never asked for) is
    // a reading only while no loop runs. A hardware generation other than the stored one is taken once
    // two replies in a row report it, and once one is known a reply that reports another is no reading.
    // Before anything was asked, any function is taken. A believed reply's value is stored once another
    // reply of the same measurement loop confirms it (DmmReplyConfirmation); until then the DMM counts as
    // measuring what the reply reported. A polled reply left waiting for its confirmation while a
    // measurement loop polls is read again at once (up to kConfirmingReads a poll), so the confirmation
    // costs the line's round trip, not a poll.
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;
    // A reading: function and range, value (2), sign, relays (2), hardware generation.
    std::uint16_t largestReply(std::uint8_t) const override { return kLargestReply; }
    static constexpr std::uint16_t kLargestReply = 7;

private:
    std::optional<DmmReading> measureByDmm(DmmFunction function, std::uint8_t primary, std::uint8_t secondary,
                                           Worker worker, std::optional<std::uint8_t> range);
    std::optional<DmmReading> measureCapacitanceByFdr(std::uint8_t primary, std::uint8_t secondary,
                                                      Worker worker, std::optional<std::uint8_t> range);
    int writeByte(std::uint8_t functionByte, std::uint32_t tries, plat::Event* cancel);
    int select(bool onPair, std::uint8_t primary, std::uint8_t secondary, DmmFunction function,
               std::uint8_t range, StopCheck& worker, int matchRange);
    void sendFunction(std::uint8_t functionByte, std::uint8_t primary, std::uint8_t secondary);
    // A measurement frame, noted as the request it is and counted until a reply comes.
    void sendMeasurementFrame(const DmmRequestLog::Request& request, const std::vector<std::uint8_t>& data);
    // The request of a frame that goes out now: the command, the function byte asked, the relays.
    DmmRequestLog::Request requestOf(std::uint8_t command, std::uint8_t relayPrimary,
                                     std::uint8_t relaySecondary) const;
    // A request's sender that notes it first (BoardRequest::setSender).
    BoardRequest::Sender noting(std::uint8_t command, std::vector<std::uint8_t> data,
                                std::uint8_t relayPrimary, std::uint8_t relaySecondary);
    // A measurement loop's poll (command 29) of the loop's relays, allowing its confirming reads.
    void pollReading(std::uint8_t relayPrimary, std::uint8_t relaySecondary);
    // On the reader thread: the confirming read of a polled reply (answering `poll`) whose value was not
    // confirmed.
    void readAgainToConfirm(const DmmRequestLog::Request& poll);
    // Command 28's function byte and relays are what the replies must echo from now on.
    void noteAsked(std::uint8_t functionByte, std::uint8_t primary, std::uint8_t secondary);
    bool echoesAsked(std::uint8_t replyFunctionByte) const;
    // Whether a reply's function byte echoes `asked` (kAskedKnown with a function byte, or nothing asked).
    static bool echoes(std::uint16_t asked, std::uint8_t replyFunctionByte);
    // The DMM measures the function (on the range): a reading of it is stored, or the last believed reply
    // reported it (its value perhaps not yet confirmed).
    bool reports(DmmFunction function, std::uint8_t range, bool matchRange) const;
    void reportGeneration(std::uint8_t generation);

    WirePairSelection& selection_;
    AnalogFDRSweep& sweep_;
    AnalogFDR& fdr_;
    const FDRSweepConfig& sweepConfig_;
    // By function: VDC, VAC, IDC, IAC, RES, CAP.
    std::array<AnalogDMMReading, dmm::kFunctionCount> readings_{
        AnalogDMMReading(DmmFunction::Vdc), AnalogDMMReading(DmmFunction::Vac),
        AnalogDMMReading(DmmFunction::Idc), AnalogDMMReading(DmmFunction::Iac),
        AnalogDMMReading(DmmFunction::Res), AnalogDMMReading(DmmFunction::Cap)};
    mutable std::mutex mutex_;
    DmmReading current_;
    std::atomic<std::uint32_t> directPair_{0};
    std::atomic<std::uint8_t> settling_{0};
    std::atomic<std::uint8_t> generation_{0};
    std::atomic<std::uint8_t> unconfirmedGeneration_{0};
    static constexpr std::uint16_t kAskedKnown = 0x100; // with the function byte: something was asked
    std::atomic<std::uint16_t> asked_{0};
    std::atomic<std::uint32_t> unanswered_{0};
    std::atomic<std::uint16_t> reported_{0}; // kAskedKnown with the last believed reply's function byte
    DmmReplyConfirmation confirmation_;      // the reader thread's
    DmmRequestLog requests_{kReplyWithinMs};
    std::atomic<std::uint32_t> measurement_{0};  // the measurement loop's number while it runs, else 0
    std::atomic<std::uint32_t> measurements_{0}; // the loops counted so far
    std::atomic<int> confirmingReads_{0};        // left to the current poll; 0 outside a measurement loop
};

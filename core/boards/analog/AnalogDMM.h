#pragma once
// The analog board's multimeter (commands 28/29): selects a function and range on the selected pair,
// polls readings, decodes and scales each reply into the reading of its function, and runs the
// measurement loops (settling waits, error retries, auto-ranging) that the test workers call.
// Capacitance can also be measured through a short FDR sweep.
//
// Requests and waits run on the calling worker; replies are decoded on the link's reader thread.
// Readings are exchanged only through the observable readings, which the loops poll.

#include "core/boards/analog/AnalogDMMReading.h"
#include "core/codecs/DmmCodes.h"
#include "core/feature/BoardFeature.h"
#include "core/model/ThreadProxy.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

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
    static constexpr std::uint8_t kFdrDwell = 100;

    struct Reading {
        std::uint16_t value = 0;
        std::uint8_t function = 0;
        std::uint8_t flags = 0;
        std::uint8_t range = 0;
        bool operator==(const Reading&) const = default;
    };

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

    // The reading of one function (VDC, VAC, RES, CAP, IDC, IAC).
    AnalogDMMReading& reading(std::uint8_t function);

    int setReading(std::uint16_t value, std::uint8_t function, std::uint8_t flags, std::uint8_t range,
                   int notifyObservers);
    Reading getReading() const;
    std::uint8_t getHardwareGeneration() const { return generation_.load(); }
    void setDirectPair(std::uint32_t direct) { directPair_.store(direct); }
    void setSettling(std::uint8_t settling) { settling_.store(settling); }
    std::uint8_t getSettling() const { return settling_.load(); }

    int query(std::uint32_t tries, plat::Event* cancel);
    // Command 28 with the byte and the selected pair; answered when function, range and pair agree.
    int write(std::uint8_t functionByte, std::uint32_t tries, plat::Event* cancel);

    // Sends 28 until the DMM reports the function (and range, when asked) with a reading; 0 on a stop.
    int selectFunction(std::uint8_t function, std::uint8_t range, StopCheck& worker, int matchRange);
    int selectFunctionOnPair(std::uint8_t primary, std::uint8_t secondary, std::uint8_t function,
                             std::uint8_t range, StopCheck& worker, int matchRange);
    int selectVDC(std::uint8_t range, StopCheck& worker, int matchRange) {
        return selectFunction(dmm::kVDC, range, worker, matchRange);
    }
    int selectVAC(std::uint8_t range, StopCheck& worker, int matchRange) {
        return selectFunction(dmm::kVAC, range, worker, matchRange);
    }
    int selectIDC(std::uint8_t range, StopCheck& worker, int matchRange) {
        return selectFunction(dmm::kIDC, range, worker, matchRange);
    }
    int selectIAC(std::uint8_t range, StopCheck& worker, int matchRange) {
        return selectFunction(dmm::kIAC, range, worker, matchRange);
    }
    int selectRES(std::uint8_t range, StopCheck& worker, int matchRange) {
        return selectFunction(dmm::kRES, range, worker, matchRange);
    }
    int selectCAP(std::uint8_t range, StopCheck& worker, int matchRange) {
        return selectFunction(dmm::kCAP, range, worker, matchRange);
    }

    // The measurements: 1 with the final reading, 0 when stopped or a request failed. range is the
    // caller's range without autoRange, and the final range either way.
    int measureVDC(std::uint8_t primary, std::uint8_t secondary, Worker worker, std::uint16_t& value,
                   std::uint8_t& flags, std::uint8_t& range, bool autoRange) {
        return measure(dmm::kVDC, primary, secondary, worker, value, flags, range, autoRange);
    }
    int measureVAC(std::uint8_t primary, std::uint8_t secondary, Worker worker, std::uint16_t& value,
                   std::uint8_t& flags, std::uint8_t& range, bool autoRange) {
        return measure(dmm::kVAC, primary, secondary, worker, value, flags, range, autoRange);
    }
    int measureIDC(std::uint8_t primary, std::uint8_t secondary, Worker worker, std::uint16_t& value,
                   std::uint8_t& flags, std::uint8_t& range, bool autoRange) {
        return measure(dmm::kIDC, primary, secondary, worker, value, flags, range, autoRange);
    }
    int measureIAC(std::uint8_t primary, std::uint8_t secondary, Worker worker, std::uint16_t& value,
                   std::uint8_t& flags, std::uint8_t& range, bool autoRange) {
        return measure(dmm::kIAC, primary, secondary, worker, value, flags, range, autoRange);
    }
    int measureRES(std::uint8_t primary, std::uint8_t secondary, Worker worker, std::uint16_t& value,
                   std::uint8_t& flags, std::uint8_t& range, bool autoRange) {
        return measure(dmm::kRES, primary, secondary, worker, value, flags, range, autoRange);
    }
    // Through the DMM while CapacitanceByDmm is set, else through a four-point FDR sweep.
    int measureCAP(std::uint8_t primary, std::uint8_t secondary, Worker worker, std::uint16_t& value,
                   std::uint8_t& flags, std::uint8_t& range, bool autoRange);
    int measureCAPByFDR(std::uint8_t primary, std::uint8_t secondary, Worker worker, std::uint16_t& value,
                        std::uint8_t& flags, std::uint8_t& range, bool autoRange);

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    int measure(std::uint8_t function, std::uint8_t primary, std::uint8_t secondary, Worker worker,
                std::uint16_t& value, std::uint8_t& flags, std::uint8_t& range, bool autoRange);
    int select(bool onPair, std::uint8_t primary, std::uint8_t secondary, std::uint8_t function,
               std::uint8_t range, StopCheck& worker, int matchRange);
    void sendFunction(std::uint8_t functionByte, std::uint8_t primary, std::uint8_t secondary);

    WirePairSelection& selection_;
    AnalogFDRSweep& sweep_;
    AnalogFDR& fdr_;
    const FDRSweepConfig& sweepConfig_;
    std::array<AnalogDMMReading, 6> readings_; // VDC, VAC, RES, CAP, IDC, IAC by function code / 8
    mutable std::mutex mutex_;
    Reading current_;
    std::atomic<std::uint32_t> directPair_{0};
    std::atomic<std::uint8_t> settling_{0};
    std::atomic<std::uint8_t> generation_{0};
};

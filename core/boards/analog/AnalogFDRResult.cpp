/*
 * Routes the board's FDR result replies into the AnalogFDR model by payload length. Codes 50 and
 * 51 carry the first part, 58 and 59 the second. A one-byte reply is consumed and ignored, and
 * lengths other than 2, 4, 128 or at least 1,024 are refused. While the model's gate is closed,
 * results are still consumed but dropped.
 */
#include "core/boards/analog/AnalogFDRResult.h"

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogSettings.h"
#include "core/comm/AnalogPbxComm.h"

#include "platform/base/DebugOutput.h"

AnalogFDRResult::AnalogFDRResult(FramedComm& link, AnalogFDR& fdr)
    : BoardFeature(link, AnalogPbxComm::kAnalogBoard), fdr_(fdr) {
    listen({50, 51, 58, 59});
}

AnalogFDRResult::~AnalogFDRResult() {
    stopListening();
}

int AnalogFDRResult::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    const bool first = code == 50 || code == 51;
    if ((!first && code != 58 && code != 59) || data == nullptr) return 0;
    plat::debugf("", "FDR RESULTS SET\r\n");
    // Taken off the line without storing anything or waking a waiter.
    if (length == 1) return 1;
    if (length != 2 && length != 4 && length != AnalogFDR::kProfilePoints && length < AnalogFDR::kPoints)
        return 0;
    // A result that arrives before the newest sweep was confirmed belongs to an earlier sweep: taken off
    // the line, never combined with the new one.
    if (!fdr_.acceptsResults()) return 1;
    if (length == 2) {
        // High byte first: {0x01, 0x2C} sets 300, with observers notified.
        FdrScalarResult.set(data[0] * 256 + data[1], 1);
    } else if (length == 4) {
        // Only byte 1 of the four reaches the model. A first reply gives the real part and a
        // second the imaginary, the other left as kNoSample; only the second notifies.
        if (first)
            fdr_.correctPoint(data[1], AnalogFDR::kNoSample, 0);
        else
            fdr_.correctPoint(AnalogFDR::kNoSample, data[1], 1);
    } else if (length == AnalogFDR::kProfilePoints) {
        fdr_.profile(first ? data : nullptr, first ? nullptr : data, length, 1);
    } else {
        fdr_.takeHalf(first, data, length);
    }
    // Reached only by replies the model was offered, so a dropped earlier-sweep result wakes no
    // waiter.
    signalWaiters(0);
    return 1;
}

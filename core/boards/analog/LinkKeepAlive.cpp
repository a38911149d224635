#include "core/boards/analog/LinkKeepAlive.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/feature/BoardRequest.h"

#include "platform/base/Tick.h"

LinkKeepAlive::LinkKeepAlive(FramedComm& link, std::uint32_t periodMs, std::uint32_t silenceMs)
    : link_(link), periodMs_(periodMs), silenceMs_(silenceMs) {}

LinkKeepAlive::~LinkKeepAlive() {
    stop(kDestructorWaitMs);
}

void LinkKeepAlive::threadMain(std::uintptr_t) {
    while (!shouldStop(periodMs_)) {
        if (!link_.answers(AnalogPbxComm::kPbxBoard))
            BoardRequest(link_, AnalogPbxComm::kPbxBoard, kBootControlQuery).sendOnce();
        if (plat::ticksSince(link_.getLastReceiveTick()) <= silenceMs_) continue;
        BoardRequest(link_, AnalogPbxComm::kAnalogBoard, kBootControlQuery).sendOnce();
        BoardRequest(link_, AnalogPbxComm::kAnalogBoard, kSenseLinesQuery).sendOnce();
        ++rounds_;
    }
}

#include "core/boards/BootControl.h"

#include "core/comm/AnalogPbxComm.h"

BootControl::BootControl(FramedComm& link, int board) : BoardFeature(link, board) {
    listen({kSet, kQuery});
}

BootControl::~BootControl() {
    stopListening();
}

BootControl& BootControl::analog() {
    static BootControl control(AnalogPbxComm::instance(), AnalogPbxComm::kAnalogBoard);
    return control;
}

BootControl& BootControl::pbx() {
    static BootControl control(AnalogPbxComm::instance(), AnalogPbxComm::kPbxBoard);
    return control;
}

int BootControl::set(std::uint32_t toBootLoader, std::uint32_t tries, plat::Event* cancel) {
    FeatureRequest r(*this, kSet, {toBootLoader ? kEnterBootLoader : kRunApplication});
    return request(r, tries, cancel, kSetTimeoutMs);
}

int BootControl::query(std::uint32_t tries, plat::Event* cancel) {
    FeatureRequest r(*this, kQuery);
    return request(r, tries, cancel, kQueryTimeoutMs);
}

int BootControl::parse(std::uint8_t code, std::uint16_t, const std::uint8_t*) {
    if (code != kSet && code != kQuery) return 0;
    if (value_.exchange(0) != 0) notify(0);
    signalWaiters(0);
    return 1;
}

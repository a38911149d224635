#include "core/boards/PbxResetControl.h"

#include "core/comm/AnalogPbxComm.h"

PbxResetControl::PbxResetControl(FramedComm& link) : BoardFeature(link, AnalogPbxComm::kAnalogBoard) {
    listen({kSet, kQuery});
}

PbxResetControl::~PbxResetControl() {
    stopListening();
}

PbxResetControl& PbxResetControl::instance() {
    static PbxResetControl control(AnalogPbxComm::instance());
    return control;
}

int PbxResetControl::write(std::uint8_t value, std::uint32_t tries, plat::Event* cancel) {
    FeatureRequest r(*this, kSet, {value}, [this, value] { return get() == value; });
    return request(r, tries, cancel, kTimeoutMs);
}

int PbxResetControl::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kSet && code != kQuery) || length < 1 || data == nullptr) return 0;
    if (value_.exchange(data[0]) != data[0]) notify(0);
    signalWaiters(0);
    return 1;
}

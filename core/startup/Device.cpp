#include "core/startup/Device.h"

namespace {
constexpr int kAnalog = AnalogPbxComm::kAnalogBoard;
constexpr int kPbx = AnalogPbxComm::kPbxBoard;
} // namespace

Device::Device(SmcComm& smcLink, AnalogPbxComm& analogPbxLink)
    : analogIdentity(analogPbxLink, BoardIdentity::Board::Analog), analogBoot(analogPbxLink, kAnalog, true),
      analogErase(analogPbxLink, kAnalog), analogWrite(analogPbxLink, kAnalog),
      pbxIdentity(analogPbxLink, BoardIdentity::Board::Pbx), pbxBoot(analogPbxLink, kPbx, true),
      pbxErase(analogPbxLink, kPbx), pbxWrite(analogPbxLink, kPbx),
      smcIdentity(smcLink, BoardIdentity::Board::Smc), smcBoot(smcLink, 0, false), smcErase(smcLink, 0),
      smcWrite(smcLink, 0), smcUpdate("SMC", "SMC.UPD.*", smcIdentity, smcBoot, smcErase, smcWrite),
      analogUpdate("AUC", "AUC.UPD.*", analogIdentity, analogBoot, analogErase, analogWrite),
      pbxUpdate("PBX", "PBX.UPD.*", pbxIdentity, pbxBoot, pbxErase, pbxWrite), smcLink_(smcLink),
      analogPbxLink_(analogPbxLink) {
    // Reports the boards send that the system takes without storing anything.
    analogPbxLink.replies(kAnalog).ignore(64);
    analogPbxLink.replies(kAnalog).ignore(65);
    analogPbxLink.replies(kPbx).ignore(36);
    analogPbxLink.replies(kPbx).ignore(37);
}

Device::~Device() = default;

Device& Device::instance() {
    static Device device(SmcComm::instance(), AnalogPbxComm::instance());
    return device;
}

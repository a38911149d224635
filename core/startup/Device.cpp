/*
 * Builds every board feature over the two links in member declaration order. The constructor body
 * then makes the links the initialiser list cannot: owed-work registrations, the wire map's mode
 * source, the calibration store's board and the current target's available-wires sink. The
 * destructor clears the registrations that point back into this object, so none outlives it.
 * instance() builds one device on first use over the program's two link singletons.
 */
#include "core/startup/Device.h"

#include "core/model/BoardScheduler.h"

#include "core/model/CurrentTarget.h"

#include "platform/base/DeviceClock.h"

namespace {
constexpr int kAnalog = AnalogPbxComm::kAnalogBoard;
constexpr int kPbx = AnalogPbxComm::kPbxBoard;
} // namespace

// Members are built in declaration order, not list order. Each feature given another one
// (sweepConfig, fdr, wirePairs, fdrSweep, backlight, power, senseInputs, the erase and write
// objects) is declared, and so built, before it.
Device::Device(SmcComm& smcLink, AnalogPbxComm& analogPbxLink)
    : smcLink_(smcLink), analogPbxLink_(analogPbxLink), fdr(sweepConfig), modeSelect(analogPbxLink),
      analogIdentity(analogPbxLink, BoardIdentity::Board::Analog), analogBoot(analogPbxLink, kAnalog),
      analogErase(analogPbxLink, kAnalog), analogWrite(analogPbxLink, kAnalog), eeprom(analogPbxLink),
      wirePairs(analogPbxLink), senseLines(analogPbxLink, {23}, 23, 9, 8), lineBias(analogPbxLink, wirePairs),
      fdrSweep(analogPbxLink, wirePairs, fdr), dmm(analogPbxLink, wirePairs, fdrSweep, fdr, sweepConfig),
      nljdConfig(analogPbxLink, wirePairs), nljdResult(analogPbxLink, nljdConfig),
      auxByteA(analogPbxLink, {40, 41}, 41, 1, 1), auxByteB(analogPbxLink, {42, 43}, 43, 1, 1),
      rfSpectrumConfig(analogPbxLink, wirePairs), rfSpectrumResult(analogPbxLink, rfSpectrumConfig),
      fdrResult(analogPbxLink, fdr), rfLevelConfig(analogPbxLink, wirePairs),
      rfLevelHistory(analogPbxLink, rfLevelConfig), pbxReset(analogPbxLink),
      statusBlock5(analogPbxLink, {66, 67}, 67, 5, 5), fdrBlock(analogPbxLink), fdrBlockRead(analogPbxLink),
      dmmCalibration(analogPbxLink), statusBlock16(analogPbxLink, {74, 75}, 75, 16, 16),
      pbxIdentity(analogPbxLink, BoardIdentity::Board::Pbx), pbxBoot(analogPbxLink, kPbx),
      pbxErase(analogPbxLink, kPbx), pbxWrite(analogPbxLink, kPbx), phoneSystems(analogPbxLink),
      pbxChannels(analogPbxLink), pbxAudioMode(analogPbxLink), pbxFileUpload(analogPbxLink),
      pbxInfo(analogPbxLink), fdrCalibration(fdr), linkKeepAlive(analogPbxLink),
      smcIdentity(smcLink, BoardIdentity::Board::Smc), power(smcLink),
      clock(smcLink, plat::DeviceClock::instance()), backlight(smcLink), audioSource(smcLink),
      volume(smcLink), senseInputs(smcLink), smcSerials(smcLink), smcData(smcLink), keys(smcLink, backlight),
      knob(smcLink), powerOff(smcLink), smcSetting(smcLink), smcErase(smcLink, 0), smcWrite(smcLink, 0),
      smcKeepAlive(smcLink, power, senseInputs),
      owed(
          [&smcLink, &analogPbxLink](BoardLines::Line line) {
              // Gives OwedWork each board's last-heard tick, so it can tell a board again what it
              // did not confirm once that board answers.
              switch (line) {
              case BoardLines::kSmc:
                  return smcLink.answering().lastHeardTick();
              case BoardLines::kAnalog:
                  return analogPbxLink.answering(AnalogPbxComm::kAnalogBoard).lastHeardTick();
              case BoardLines::kPbx:
                  return analogPbxLink.answering(AnalogPbxComm::kPbxBoard).lastHeardTick();
              }
              // Any other line value reads as tick 0.
              return std::uint32_t{0};
          },
          BoardScheduler::instance()),
      smcUpdate(
          "SMC", "SMC.UPD.*", smcIdentity,
          [this](bool toBootLoader, plat::Event* cancel) {
              // toBootLoader becomes 1 and application becomes 0, sent once through the SMC power
              // control with the updater's cancel event.
              return power.sendPowerControl(toBootLoader ? 1 : 0, 0, cancel);
          },
          smcErase, smcWrite),
      analogUpdate(
          "AUC", "AUC.UPD.*", analogIdentity,
          [this](bool toBootLoader, plat::Event* cancel) {
              // The analog board's reset goes through its boot control rather than power control.
              return analogBoot.set(toBootLoader ? 1 : 0, 0, cancel);
          },
          analogErase, analogWrite),
      pbxUpdate(
          "PBX", "PBX.UPD.*", pbxIdentity,
          [this](bool toBootLoader, plat::Event* cancel) {
              return pbxBoot.set(toBootLoader ? 1 : 0, 0, cancel);
          },
          pbxErase, pbxWrite) {
    // Volume and audio source register their settings as owed on the SMC line, so both are retold
    // when the SMC is heard again.
    volume.oweTo(owed, BoardLines::kSmc);
    audioSource.oweTo(owed, BoardLines::kSmc);
    // A raw pointer into this object, which is why the destructor clears it.
    wireMap.setModeSource(&wirePairs);
    fdrCalibration.setBoard(&fdrBlockRead);
    // The sink captures this: each available-wires mask from the current target reaches wireMap
    // until the destructor removes the sink.
    CurrentTarget::setAvailableWiresSink([this](std::uint8_t mask) { wireMap.setAvailableWires(mask, 1); });
}

Device::~Device() {
    // Cleared first, so a target change made during destruction no longer reaches a dying wireMap.
    CurrentTarget::setAvailableWiresSink(nullptr);
    wireMap.setModeSource(nullptr);
}

Device& Device::instance() {
    // A function-local static: built on the first call over both link singletons and destroyed at
    // program exit.
    static Device device(SmcComm::instance(), AnalogPbxComm::instance());
    return device;
}

/*
 * Implements the pair selection model by forwarding each question to the device's wire-pair
 * selection, wire map or balanced-pair table. The lead choices and the test-running flag come from
 * the shell settings. Arguments are narrowed on the way: negative tries become 0, wire masks keep
 * their low byte, and notify flags become 1 or 0.
 */
#include "ui/DevicePairModel.h"

#include "core/startup/Device.h"
#include "ui/ShellSettings.h"

DevicePairModel::DevicePairModel() : device_(Device::instance()) {}

DevicePairModel::DevicePairModel(Device& device) : device_(device) {}

void DevicePairModel::getPair(std::uint8_t& primary, std::uint8_t& secondary) const {
    device_.wirePairs.getPair(primary, secondary);
}

bool DevicePairModel::getPendingPair(std::uint8_t& primary, std::uint8_t& secondary) const {
    return device_.wirePairs.getPendingPair(primary, secondary);
}

std::uint8_t DevicePairModel::getPairMode() const {
    // The count is read and dropped; only the mode is returned.
    std::uint8_t mode = 0, count = 0;
    device_.wirePairs.getPairMode(mode, count);
    return mode;
}

void DevicePairModel::setPairMode(std::uint8_t mode, bool notify) {
    device_.wirePairs.setPairMode(mode, notify ? 1 : 0);
}

std::uint32_t DevicePairModel::plusHW() const {
    return device_.wirePairs.getPlusHW();
}

std::uint8_t DevicePairModel::leadState(int pairMode) const {
    const ShellSettings& s = ShellSettings::instance();
    if (pairMode == 1) return s.shieldWireChoice.get();
    if (pairMode == 2) return s.earthWireChoice.get();
    return 2;
}

int DevicePairModel::write(std::uint8_t primary, std::uint8_t secondary, int tries, plat::Event* cancel) {
    // A negative try count is passed as 0 rather than wrapping: -1 would otherwise become
    // 4294967295.
    return device_.wirePairs.write(primary, secondary, tries > 0 ? static_cast<std::uint32_t>(tries) : 0,
                                   cancel);
}

std::uint32_t DevicePairModel::wireOrder() const {
    return device_.wireMap.getOrder();
}

bool DevicePairModel::pairToWires(int pair, std::uint8_t& wireA, std::uint8_t& wireB) const {
    int i = 0, j = 0;
    // Both wires are zeroed first, but wireA keeps its looked-up value when only the second lookup
    // fails.
    wireA = wireB = 0;
    if (!WireMap::pairPositions(pair, &i, &j)) return false;
    return device_.wireMap.wireAtPosition(i, &wireA) && device_.wireMap.wireAtPosition(j, &wireB);
}

std::uint8_t DevicePairModel::wireAtPosition(int position) const {
    std::uint8_t wire = 0;
    return device_.wireMap.wireAtPosition(position, &wire) ? wire : 0;
}

bool DevicePairModel::isWireAvailable(std::uint8_t wire) const {
    return device_.wireMap.isWireAvailable(wire) != 0;
}

void DevicePairModel::setAvailableWires(std::uint32_t mask, bool notify) {
    // Only the low eight bits are kept: mask 0x1FF becomes 0xFF.
    device_.wireMap.setAvailableWires(static_cast<std::uint8_t>(mask & 0xFF), notify ? 1 : 0);
}

bool DevicePairModel::isBalancedPair(std::uint8_t wireA, std::uint8_t wireB) const {
    int count = 0;
    std::uint8_t a[BalancedPairs::kEntries] = {}, b[BalancedPairs::kEntries] = {};
    device_.balancedPairs.getAll(&count, a, b, nullptr);
    // The loop also stops at kEntries if the reported count is larger. A pair matches in either
    // order, so (3,6) matches an entry (6,3).
    for (int k = 0; k < count && k < BalancedPairs::kEntries; ++k)
        if ((a[k] == wireA && b[k] == wireB) || (a[k] == wireB && b[k] == wireA)) return true;
    return false;
}

bool DevicePairModel::testRunning() const {
    return ShellSettings::instance().testRunning.get() != 0;
}

Observable& DevicePairModel::wirePairSelection() {
    return device_.wirePairs;
}

Observable& DevicePairModel::balancedPairs() {
    return device_.balancedPairs;
}

Observable& DevicePairModel::wireMap() {
    return device_.wireMap;
}

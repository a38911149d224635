/*
 * Keeps one map from port name to host path for the whole process, behind one mutex and created on
 * first use. set and takeOption fill the map, and lookup reads it.
 */
#include "core/comm/SerialPortMap.h"

#include <map>
#include <mutex>

namespace {

struct PortTable {
    std::mutex mutex;
    std::map<std::string, std::string> paths;
};

PortTable& table() {
    static PortTable t;
    return t;
}

} // namespace

void SerialPortMap::set(const std::string& portName, const std::string& hostPath) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    if (hostPath.empty())
        t.paths.erase(portName);
    else
        t.paths[portName] = hostPath;
}

void SerialPortMap::clear() {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.paths.clear();
}

bool SerialPortMap::takeOption(const std::string& option, const std::string& value) {
    static const std::string prefix = "--com";
    // Rejects a bare "--com", any option with another prefix, and an empty path.
    if (option.size() <= prefix.size() || option.compare(0, prefix.size(), prefix) != 0 || value.empty())
        return false;
    const std::string digits = option.substr(prefix.size());
    // At most three digits are allowed. stoi drops leading zeros, so "--com007" maps "COM7:".
    if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    set("COM" + std::to_string(std::stoi(digits)) + ":", value);
    return true;
}

std::string SerialPortMap::lookup(const std::string& portName) {
    auto& t = table();
    {
        std::lock_guard lock(t.mutex);
        const auto it = t.paths.find(portName);
        if (it != t.paths.end()) return it->second;
    }
    // An unmapped name that is already an absolute path is returned unchanged.
    if (!portName.empty() && portName.front() == '/') return portName;
    return {};
}

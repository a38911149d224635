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

std::string SerialPortMap::lookup(const std::string& portName) {
    auto& t = table();
    {
        std::lock_guard lock(t.mutex);
        const auto it = t.paths.find(portName);
        if (it != t.paths.end()) return it->second;
    }
    if (!portName.empty() && portName.front() == '/') return portName;
    return {};
}

#pragma once
// Finds the analyzer's network adapter among the capture driver's adapters and opens it with the
// capture settings the worker relies on; the adapter list and the Adapter label show the outcome or the
// failure ("AdapterFAIL2", "AdapterFAIL1", "AdapterFailname", "OpenFail:", "PromFail:", "ReadTOFail:",
// "BuffsizeFail:", "WriteCountfail:"). No message box: replay works without an adapter.
//
// The open adapter is closed on every reopen and when the driver is unloaded; the screen stops its
// worker before it unloads the driver.

#include "platform/base/PacketDriver.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace voip {

class AdapterAccess {
public:
    static constexpr const char* kDefaultAdapterName = "lpd_SMSC91C111_ASYNC1";
    static constexpr std::size_t kNameBufferBytes = 2048;

    explicit AdapterAccess(plat::PacketDriver& driver, std::string adapterName = kDefaultAdapterName);

    // Lists the adapters (reversed), finds ours by prefix; the driver-loaded flag.
    bool loadAdapterDriver();
    // Reads the driver's names into the adapter list, each as a new first line; false when the
    // driver gives none.
    bool listAdapters();
    // Loads the driver and opens the adapter with its four settings.
    void openAdapter();
    // Leaving the screen: unloads the driver and closes the adapter.
    void unloadDriver();
    // Ends a pending receive of the open adapter (any thread; the adapter stays until the run's end).
    void interrupt();

    bool driverLoaded() const { return driverLoaded_; }
    plat::PacketAdapter* adapter() const { return adapter_.get(); }
    const std::vector<std::string>& adapterList() const { return list_; }
    const std::string& label() const { return label_; }
    int position() const { return position_; }

private:
    void fail(const std::string& label, const char* line);
    void close();

    plat::PacketDriver& driver_;
    std::string name_;
    std::vector<std::string> list_;
    std::string label_;
    int position_ = -1;
    bool driverLoaded_ = false;
    // Guards the adapter object against a close while another thread interrupts it.
    mutable std::mutex adapterMutex_;
    std::unique_ptr<plat::PacketAdapter> adapter_;
};

} // namespace voip

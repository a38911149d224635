/*
 * Loads the packet driver, reads its adapter names, picks the first whose name begins with the
 * configured name, and opens it with four capture settings. Every failure sets a label and
 * replaces the list with one explanatory line. The mutex covers only the adapter pointer, so
 * interrupt() from another thread and close() never overlap.
 */
#include "voip/AdapterAccess.h"

#include <cstring>

namespace voip {

namespace {
constexpr const char* kNoDrivers = "NO ADAPTER DRIVERS LOADED";
}

AdapterAccess::AdapterAccess(plat::PacketDriver& driver, std::string adapterName)
    : driver_(driver), name_(std::move(adapterName)) {}

bool AdapterAccess::listAdapters() {
    // One byte past the driver's part, zeroed, so the last name always ends in a zero.
    char buffer[kNameBufferBytes + 1] = {};
    if (!driver_.adapterNames(buffer, kNameBufferBytes))
        return false;
    // The walk stops at the empty name or at the end of the buffer, whichever comes first.
    std::size_t at = 0;
    while (at < kNameBufferBytes && buffer[at] != 0) {
        const std::size_t length = strnlen(buffer + at, kNameBufferBytes - at);
        // Inserting at the front reverses the order: names A, B give the list B, A.
        list_.insert(list_.begin(), std::string(buffer + at, length));
        at += length + 1;
    }
    return true;
}

bool AdapterAccess::loadAdapterDriver() {
    list_.clear();
    driver_.load();
    if (!listAdapters()) {
        driver_.unload();
        driverLoaded_ = false;
        list_.assign(1, "CANNOT LOAD NETWORK ADAPTER DRIVERS");
        label_ = "AdapterFAIL2";
        return false;
    }
    position_ = -1;
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (list_[i].rfind(name_, 0) == 0) {
            position_ = static_cast<int>(i);
            break;
        }
    if (position_ < 0) {
        driver_.unload();
        driverLoaded_ = false;
        list_.assign(1, "COULD NOT FIND DEFAULT NETWORK ADAPTER");
        label_ = "AdapterFAIL1";
        return false;
    }
    driverLoaded_ = true;
    label_ = name_;
    return true;
}

void AdapterAccess::fail(const std::string& label, const char* line) {
    driverLoaded_ = false;
    label_ = label;
    close();
    list_.assign(1, line);
}

void AdapterAccess::openAdapter() {
    // A reopen starts from a closed adapter.
    close();
    if (!loadAdapterDriver())
        return;
    if (position_ < 0) {
        fail("AdapterFailname", kNoDrivers);
        return;
    }
    {
        // Opened outside the lock, so interrupt() waits only for the pointer swap, not for the
        // open.
        auto opened = driver_.open(list_[position_]);
        std::lock_guard lock(adapterMutex_);
        adapter_ = std::move(opened);
    }
    if (!adapter_) {
        fail("OpenFail:" + name_, kNoDrivers);
        return;
    }
    // Every setting is tried even after one fails; the label names the last one that failed.
    const char* failure = nullptr;
    if (!adapter_->setPromiscuous())
        failure = "PromFail:";
    if (!adapter_->setReadTimeout(1000))
        failure = "ReadTOFail:";
    if (!adapter_->setBufferSize(0x40000))
        failure = "BuffsizeFail:";
    if (!adapter_->setNumWrites(1))
        failure = "WriteCountfail:";
    if (failure) {
        fail(failure + name_, kNoDrivers);
        return;
    }
    label_ = name_;
}

void AdapterAccess::close() {
    std::lock_guard lock(adapterMutex_);
    adapter_.reset();
}

void AdapterAccess::interrupt() {
    std::lock_guard lock(adapterMutex_);
    if (adapter_)
        adapter_->interrupt();
}

void AdapterAccess::unloadDriver() {
    close();
    if (driverLoaded_) {
        driver_.unload();
        driverLoaded_ = false;
        list_.assign(1, kNoDrivers);
    }
}

} // namespace voip

#pragma once
// The telephone systems this device can decode: one entry for each candidate whose decoder file is in
// "\kzo\", and the one the PBX board reports as loaded (query 17; reply: manufacturer, model, variant).

#include "core/boards/pbx/PhoneSystemEntry.h"
#include "core/feature/BoardFeature.h"

#include "platform/base/Event.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class PhoneSystemTable final : public BoardFeature {
public:
    static constexpr std::uint8_t kQueryCommand = 17;
    static constexpr std::uint32_t kTimeoutMs = 400;

    // Builds the table from the device's files now.
    explicit PhoneSystemTable(FramedComm& link);
    ~PhoneSystemTable() override;

    // Drops every entry, then adds, in the candidates' order, those whose "\kzo\" file exists and is
    // not a folder.
    void build();

    int count() const;
    // None outside 0..count - 1.
    const PhoneSystemEntry* entryAt(int index) const;
    // None while the index is -1 or not below the count.
    const PhoneSystemEntry* current() const;
    // The same entry, whose audio settings the Digital Audio page changes.
    PhoneSystemEntry* current();
    int currentIndex() const;
    // The decoder file and long name of an entry the table still holds, copied under its lock, so a
    // rebuild on another thread cannot free them under the caller. False for an entry it no longer holds.
    bool copyNames(const PhoneSystemEntry* entry, std::string& decoderFile, std::string& longName) const;
    void reported(std::uint8_t* manufacturer, std::uint8_t* model, std::uint8_t* variant) const;

    // Any reply answers.
    int query(std::uint32_t tries, plat::Event* cancel);
    // Stores the report, selects the first entry with those ids (or none) and takes the variant into
    // it. 1 (and a notification when asked) when anything changed.
    int onSystemReport(std::uint8_t manufacturer, std::uint8_t model, std::uint8_t variant,
                       int notifyObservers);

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    mutable std::mutex mutex_;
    std::uint8_t manufacturer_ = 0;
    std::uint8_t model_ = 0;
    std::uint8_t variant_ = 0;
    std::vector<std::unique_ptr<PhoneSystemEntry>> entries_;
    int current_ = -1;
};

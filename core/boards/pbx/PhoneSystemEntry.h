#pragma once
// One telephone system the device supports: its decoder file, names, the ids the PBX board reports
// for it, and the audio settings it runs with (each with the default it was made with, for Reset).

#include <atomic>
#include <cstdint>
#include <string>

struct PhoneSystemCandidate;

class PhoneSystemEntry {
public:
    // Every system starts with variant 0, codec flag 1 and channels 1 and 2.
    explicit PhoneSystemEntry(const PhoneSystemCandidate& candidate);
    PhoneSystemEntry(std::string decoderFile, std::string longName, std::string shortName,
                     std::uint8_t manufacturer, std::uint8_t model, std::uint8_t variant,
                     std::uint32_t codecFlag, std::uint8_t channelA, std::uint8_t channelB);
    virtual ~PhoneSystemEntry() = default;
    PhoneSystemEntry(const PhoneSystemEntry&) = delete;
    PhoneSystemEntry& operator=(const PhoneSystemEntry&) = delete;

    const std::string& decoderFile() const { return decoderFile_; }
    const std::string& longName() const { return longName_; }
    const std::string& shortName() const { return shortName_; }
    std::uint8_t manufacturer() const { return manufacturer_; }
    std::uint8_t model() const { return model_; }
    // Follows the PBX board's reports.
    std::uint8_t variant() const { return variant_.load(); }
    // True when it changed.
    bool setVariant(std::uint8_t variant) { return variant_.exchange(variant) != variant; }
    // The settings the system runs with: the Digital Audio page changes them, the decoder install
    // sends them. Each is read and written as one value.
    std::uint32_t codecFlag() const { return codecFlag_.load(); }
    std::uint8_t channelA() const { return static_cast<std::uint8_t>(channels_.load() >> 8); }
    std::uint8_t channelB() const { return static_cast<std::uint8_t>(channels_.load() & 0xFF); }
    void setCodecFlag(std::uint32_t flag) { codecFlag_.store(flag); }
    void setChannels(std::uint8_t a, std::uint8_t b) { channels_.store(static_cast<std::uint16_t>(a << 8 | b)); }
    std::uint8_t defaultChannelA() const { return defaultChannelA_; }
    std::uint8_t defaultChannelB() const { return defaultChannelB_; }
    std::uint32_t defaultCodecFlag() const { return defaultCodecFlag_; }

private:
    const std::string decoderFile_;
    const std::string longName_;
    const std::string shortName_;
    const std::uint8_t manufacturer_;
    const std::uint8_t model_;
    std::atomic<std::uint8_t> variant_;
    std::atomic<std::uint32_t> codecFlag_;
    std::atomic<std::uint16_t> channels_; // channel A in the high byte
    const std::uint8_t defaultChannelA_;
    const std::uint8_t defaultChannelB_;
    const std::uint32_t defaultCodecFlag_;
};

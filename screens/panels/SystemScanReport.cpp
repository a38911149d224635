/*
 * Gathers serial numbers, firmware version strings and the image date into Inputs through
 * fromDevice; build then turns them, in one pass, into (control id, text) pairs and a
 * CRLF-separated log. Each step sets a control's text and appends the same value to the log, so
 * the two stay in step. Because reading is kept apart from formatting, build can run on hand-made
 * Inputs without a Device.
 */
#include "screens/panels/SystemScanReport.h"

#include "resources/dialogs/panels/PanelTemplates.h"

#include "core/startup/Device.h"
#include "core/util/RegistryHelpers.h"
#include "core/util/TextParsing.h"

#include <cstdio>

using T = PanelTemplates;

namespace {

std::string numbered(std::uint32_t serial) {
    char text[16];
    // Zero-padded to five digits, so 42 gives "#00042"; longer numbers print in full, and the
    // 16-byte buffer holds "#" plus ten digits.
    std::snprintf(text, sizeof text, "#%05u", serial);
    return text;
}

} // namespace

std::string SystemScanReport::boardSerial(std::uint32_t serial) {
    // A board serial of 0 shows "-", whereas moduleSerial shows "#00000".
    if (serial == 0) return "-";
    if (serial == 0xFFFFFFFFu) return "?";
    return numbered(serial);
}

std::string SystemScanReport::moduleSerial(std::uint32_t serial) {
    return serial == 0xFFFFFFFFu ? "?" : numbered(serial);
}

std::string SystemScanReport::version(const std::string& text, const char* fallback) {
    std::string name, f2, f3, f5;
    char program = 0;
    int major = 0, minor = 0;
    std::uint32_t stamp = 0;
    // On a parse failure the fallback letter is returned; of the parsed fields, only name, major,
    // minor and stamp reach the formatted text.
    if (!core::parseVersionString(text, &name, &f2, &f3, &program, &f5, &major, &minor, &stamp)) return fallback;
    return core::formatVersionString(name, major, minor, stamp);
}

SystemScanReport::Inputs SystemScanReport::fromDevice(Device& d) {
    Inputs in;
    std::string date;
    // When the registry value cannot be read, imageDate stays empty and build leaves that control
    // unset.
    if (core::regReadString(plat::HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "ImageDate", date)) in.imageDate = date;
    in.smcSerial = d.smcSerials.serialNumber();
    in.aucSerial = d.eeprom.recallSNUM(0);
    in.pbxSerial = d.pbxInfo.serialNumber();
    // Index i here must match index i of kModules in build, which names the module and picks its
    // control.
    for (std::size_t i = 0; i < kModuleDevices.size(); ++i)
        in.moduleSerials[i] = d.eeprom.recallSNUM(kModuleDevices[i]);
    in.smcApplication = d.smcIdentity.applicationId().get();
    in.smcBootLoader = d.smcIdentity.bootLoaderId().get();
    in.aucApplication = d.analogIdentity.applicationId().get();
    in.aucBootLoader = d.analogIdentity.bootLoaderId().get();
    in.pbxApplication = d.pbxIdentity.applicationId().get();
    in.pbxBootLoader = d.pbxIdentity.bootLoaderId().get();
    return in;
}

SystemScanReport SystemScanReport::build(const Inputs& in) {
    SystemScanReport r;
    const auto set = [&r](int id, const std::string& text) { r.texts_.emplace_back(id, text); };
    const auto log = [&r](const std::string& line) { r.log_ += line; };
    // Sets and logs the serial, application and boot loader in that order; only the serial line
    // carries the board's name.
    const auto board = [&](const char* name, std::uint32_t serial, int serialId, const std::string& application,
                           int applicationId, const std::string& bootLoader, int bootId) {
        const std::string s = boardSerial(serial);
        set(serialId, s);
        log(std::string(name) + ": " + s + "\r\n");
        const std::string a = version(application, "A");
        set(applicationId, a);
        log(a + "\r\n");
        const std::string b = version(bootLoader, "B");
        set(bootId, b);
        log(b + "\r\n");
    };

    set(T::kScanProgramSerialId, "-");
    set(T::kScanProgramId, kProduct);
    log(std::string("\r\n\r\n") + kHeading + ":\r\n");
    const std::string program = std::string(kVersion) + kBuild;
    set(T::kScanProgramVersionId, program);
    log(program + "\r\n");
    if (in.imageDate) {
        set(T::kScanImageDateId, "B02.00." + *in.imageDate);
        log("B02.00." + *in.imageDate + "\r\n");
    }
    log("\r\n");
    board("SMC", in.smcSerial, T::kScanSmcSerialId, in.smcApplication, T::kScanSmcApplicationId, in.smcBootLoader,
          T::kScanSmcBootId);
    log("\r\n");
    board("AUC", in.aucSerial, T::kScanAucSerialId, in.aucApplication, T::kScanAucApplicationId, in.aucBootLoader,
          T::kScanAucBootId);
    log("\r\n");
    board("PBX", in.pbxSerial, T::kScanPbxSerialId, in.pbxApplication, T::kScanPbxApplicationId, in.pbxBootLoader,
          T::kScanPbxBootId);
    log("\r\n");
    static constexpr std::array<std::pair<const char*, int>, 6> kModules{{{"Matrix", T::kScanMatrixSerialId},
                                                                           {"Audio", T::kScanAudioSerialId},
                                                                           {"RF", T::kScanRfSerialId},
                                                                           {"NLJD", T::kScanNljdSerialId},
                                                                           {"DMM", T::kScanDmmSerialId},
                                                                           {"Bias", T::kScanBiasSerialId}}};
    for (std::size_t i = 0; i < kModules.size(); ++i) {
        const std::string s = moduleSerial(in.moduleSerials[i]);
        set(kModules[i].second, s);
        // Each module line is followed by a blank line in the log.
        log(std::string(kModules[i].first) + ": " + s + "\r\n\r\n");
    }
    return r;
}

std::string SystemScanReport::text(int id) const {
    // A linear search; an id that was never set, such as the image date without a registry value,
    // gives an empty string.
    for (const auto& [at, t] : texts_)
        if (at == id) return t;
    return {};
}

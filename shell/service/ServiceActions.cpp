/*
 * Carries out the service keypad's entries and the numbered service commands. act dispatches on
 * the entry's mode: it sends the number as two bytes to the SMC or analog link, runs
 * serviceCommand, or removes the help files for one access code. serviceCommand shows sense-line
 * readings or help texts in the message box, or writes EEPROM reports to the debug output. It
 * forwards any other code to the analog board.
 */
#include "shell/service/ServiceActions.h"

#include "core/boards/analog/AnalogByteBlock.h"
#include "core/boards/analog/AnalogEEProm.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/FramedComm.h"
#include "core/util/AccessCodes.h"
#include "shell/service/EepromReports.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Tick.h"

#include <cstdio>
#include <utility>
#include <vector>

ServiceActions::ServiceActions(FramedComm& smc, FramedComm& analog, AnalogByteBlock* senseLines, MessageBox box,
                               const AnalogEEProm* eeprom, const WirePairSelection* wires)
    : smc_(smc), analog_(analog), senseLines_(senseLines), box_(std::move(box)), eeprom_(eeprom), wires_(wires) {}

// Copies kImageSize bytes from offset 0 of EEPROM id 0 into image, which must hold that many.
// Returns false without an EEPROM, otherwise what copyWindow returns.
bool ServiceActions::eepromImage(std::uint8_t* image) const {
    std::uint8_t id = 0;
    return eeprom_ && eeprom_->copyWindow(id, 0, static_cast<std::uint16_t>(EepromReports::kImageSize), image);
}

// Sends the low 16 bits of n, high byte first: 0x1234 goes as {0x12, 0x34}, and 70000 (0x11170) as
// {0x11, 0x70}, its top bit lost.
void ServiceActions::sendTwoBytes(FramedComm& link, std::uint8_t command, std::uint32_t n) {
    const std::uint8_t data[2] = {static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
    link.sendToBoard(AnalogPbxComm::kAnalogBoard, command, sizeof data, data);
}

void ServiceActions::act(const core::ServiceKeypad::Entry& entry, core::ServiceKeypad& keypad) {
    switch (entry.mode) {
    case 0:
        sendTwoBytes(smc_, kSmcServiceCommand, entry.number);
        // Modes 0 and 2 record the number as the keypad's last code; mode 1 leaves it alone.
        keypad.setLastCode(entry.number);
        return;
    case 1:
        serviceCommand(entry.number);
        return;
    case 2:
        sendTwoBytes(analog_, kAnalogModeCommand, entry.number);
        keypad.setLastCode(entry.number);
        return;
    case 3:
        // Any other mode 3 number does nothing and shows no box.
        if (entry.number != core::access::helpRemovalCode()) return;
        if (box_) box_("Attempting to Remove Help Files\nPress OK then Please Wait\n");
        // The removal count is not shown, and the second box appears even when nothing was
        // removed.
        removeHelpFiles();
        if (box_) box_("Help File Files Removed\n");
        return;
    default:
        return;
    }
}

int ServiceActions::removeHelpFiles() {
    const auto fs = plat::DeviceFileSystem::current();
    if (!fs) return 0;
    int removed = 0;
    // Two folders by three patterns make six listings; a listing that fails is skipped and the
    // next one still runs.
    for (const char* folder : {"\\kzo\\", "\\kzo\\helpfiles\\"})
        for (const char* pattern : {"*.jpg", "*.gif", "*.htm"}) {
            std::vector<plat::DeviceEntry> entries;
            if (!fs->list(folder, pattern, entries)) continue;
            for (const plat::DeviceEntry& e : entries)
                if (!e.isFolder && fs->removeFile(std::string(folder) + e.name)) ++removed;
        }
    return removed;
}

void ServiceActions::serviceCommand(std::uint32_t code) {
    char text[160];
    switch (code) {
    case core::access::kLineSenseCode: {
        plat::debugRaw("%u 893 Entered ============================\r\n", plat::tickCount());
        int v[5] = {};
        // v starts at zero, so without a sense block, or with fewer than seven bytes, the box
        // shows all zeros.
        if (senseLines_ && senseLines_->size() >= 7) {
            // Bytes 4-6 black, red, green; 2 the line plug, 3 the phone plug.
            v[0] = senseLines_->get(4);
            v[1] = senseLines_->get(5);
            v[2] = senseLines_->get(6);
            v[3] = senseLines_->get(2);
            v[4] = senseLines_->get(3);
        }
        // snprintf cuts the text at 159 characters plus the terminator.
        std::snprintf(text, sizeof text, "893 Entered\nBlack=[%3d] Red=[%3d] Green=[%3d]\r\nLine=[%3d] Phone=[%3d]",
                      v[0], v[1], v[2], v[3], v[4]);
        if (box_) box_(text);
        return;
    }
    case core::access::kResistorCode: {
        std::uint8_t image[EepromReports::kImageSize];
        if (eepromImage(image)) plat::DebugOutput::write(EepromReports::resistors(image, plat::tickCount()));
        return;
    }
    case core::access::kEepromDumpCode: {
        std::uint8_t image[EepromReports::kImageSize];
        if (!eepromImage(image)) return;
        std::uint8_t primary = 0, secondary = 0;
        // Without wires, secondary stays 0 and the last flag passed is false.
        if (wires_) wires_->getLimits(primary, secondary);
        plat::DebugOutput::write(EepromReports::imageDump(image, secondary >= WirePairSelection::kPlusHWSecondaryLimit,
                                                          wires_ && wires_->getPlusHW() != 0));
        return;
    }
    case core::access::kDmmDefaultsHelpCode:
        if (box_) box_("4 3 5\nDMM Calibration Defaults CLEAR");
        return;
    case core::access::kDmmUnlockHelpCode:
        if (box_) box_("5 1 3 6 2 4\nDMM Calibration Unlock OPEN");
        return;
    default:
        // Any code not listed goes to the analog board as command 64 with its two bytes, and the
        // box confirms it.
        sendTwoBytes(analog_, kAnalogServiceCommand, code);
        if (box_) box_("Shift Sequence Entered\n");
        return;
    }
}

#pragma once
// A board's boot loader as the simulator runs it. Entering it (0xBB) makes the identification show
// the boot loader ('B'); an erase (6) clears the flash image, each write (8: 24-bit address, data)
// stores its bytes; leaving it (0xAA) runs the application again, which then reports the identification
// text found in the image just written (a 32-character "NNN fff ggg M.mm yymmddhhmm Axx " of this
// board), so the version the update carried is the version the board shows.
//
// Erase and write are refused (status 1) outside the boot loader, and a write before an erase too. An
// image with a refused write is incomplete: the boot loader stays until a new erase and write.
// Faults for tests: a boot loader that never hands back to the application, and writes refused from
// a given one on.

#include "sim/FirmwareIdentity.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim {

class BootLoader {
public:
    static constexpr std::uint8_t kOk = 0;
    static constexpr std::uint8_t kRefused = 1;

    explicit BootLoader(std::string boardName) : boardName_(std::move(boardName)) {}

    // False when the boot loader stays (the fault); identity: the application's new identification.
    bool leave(std::optional<FirmwareIdentity>& identity);
    // Erase: status byte of the reply.
    std::uint8_t erase(bool inBootLoader);
    // Write of one record: status byte of the reply.
    std::uint8_t write(bool inBootLoader, std::uint32_t address, std::span<const std::uint8_t> data);

    // The image from address 0 to the highest byte written; bytes never written read 0x00 (as a
    // binary image of the records fills its gaps).
    std::vector<std::uint8_t> image() const;
    std::size_t erases() const;
    std::size_t writes() const;

    void setStuck(bool stuck);
    // Writes from the n-th (counting from 1 after the last erase) are refused; 0 refuses none.
    void refuseWritesFrom(std::size_t n);

    // The identification text of this board found in an image, if any.
    static std::optional<FirmwareIdentity> findIdentity(const std::string& boardName,
                                                        const std::vector<std::uint8_t>& image);

private:
    const std::string boardName_;
    mutable std::mutex mutex_;
    std::map<std::uint32_t, std::uint8_t> flash_;
    bool erased_ = false;
    bool written_ = false;
    bool incomplete_ = false;
    bool stuck_ = false;
    std::size_t refuseFrom_ = 0;
    std::size_t erases_ = 0;
    std::size_t writes_ = 0; // since the last erase
};

} // namespace sim

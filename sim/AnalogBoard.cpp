#include "sim/AnalogBoard.h"

#include <algorithm>

namespace sim {

AnalogBoard::AnalogBoard() : Board("AUC", "AUH", "HCA") {
    accept({0, 1}, 32);
    accept({2, 3, 40, 41, 42, 43, 60, 61}, 1);
    // NLJD receiver, RF spectrum and FDR results: one byte is the reply the host takes without a
    // reading; the real readings come with the line model.
    accept({35, 46, 47, 50, 51, 58, 59}, 1, Echo::No);
    accept({6, 7, 8, 18, 19, 72, 73}, 4);
    accept({20, 21, 36, 37, 70, 71}, 2);
    accept({23}, 9); // 22 is refused by the host
    accept({24, 25, 28, 29, 32, 33}, 7);
    accept({44, 45}, 20);
    accept({48, 49, 52, 53}, 9);
    accept({55}, 5, Echo::No); // RF level report: flags, relays, one sample
    accept({66, 67}, 5);
    accept({64, 65}, 0);
    accept({74, 75}, 16);
    installIdentification();
    installFlash();
    installBootControl();

    // EEPROM write (18: id, offset, bytes) and read (19: id, offset, length); replies carry id, offset
    // and the bytes.
    setHandler(18, [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        if (data.size() >= 4) {
            const unsigned offset = be(data, 1, 2);
            EepromImage& img = image(data[0]);
            for (std::size_t i = 3; i < data.size() && offset + i - 3 < kEepromSize; ++i)
                img[offset + i - 3] = data[i];
        }
        return Reply{code, Bytes(data.begin(), data.end())};
    });
    setHandler(19, [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        const std::uint8_t device = data.empty() ? 0 : data[0];
        const unsigned offset = std::min<unsigned>(be(data, 1, 2), kEepromSize - 1);
        const unsigned count =
            std::clamp<unsigned>(be(data, 3, 2), 1, static_cast<unsigned>(kEepromSize) - offset);
        const EepromImage& img = image(device);
        Bytes out{device, static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset & 0xFF)};
        out.insert(out.end(), img.begin() + offset, img.begin() + offset + count);
        return Reply{code, out};
    });
    // The FDR calibration blocks (70/71) are answered by AnalogInstruments with the line model.
}

AnalogBoard::EepromImage& AnalogBoard::image(std::uint8_t device) {
    auto it = eeproms_.find(device);
    if (it == eeproms_.end()) {
        EepromImage erased;
        erased.fill(0xFF);
        it = eeproms_.emplace(device, erased).first;
    }
    return it->second;
}

AnalogBoard::EepromImage AnalogBoard::eeprom(std::uint8_t device) const {
    std::lock_guard lock(mutex_);
    const auto it = eeproms_.find(device);
    if (it != eeproms_.end()) return it->second;
    EepromImage erased;
    erased.fill(0xFF);
    return erased;
}

void AnalogBoard::setEeprom(std::uint8_t device, const EepromImage& img) {
    std::lock_guard lock(mutex_);
    eeproms_[device] = img;
}

} // namespace sim

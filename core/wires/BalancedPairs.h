#pragma once
// Up to four balanced pairs whose wires do not overlap (used entries always lead), and the sequence
// test-type table (rows BLOCK and PHONE, columns VDC, VAC, RES, CAP, IDC, IAC). Both are kept in small
// files in "\kzo\" with a checksum byte that makes the sum of the file 0 modulo 256.

#include "core/model/Observable.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class BalancedPairs : public Observable {
public:
    static constexpr int kEntries = 4;
    static constexpr std::uint8_t kUsed = 0x80;
    static constexpr std::uint8_t kOptionValid = 0x10;
    static constexpr std::size_t kImageSize = 14;
    static constexpr int kTypeRows = 3, kTypeColumns = 10;
    static constexpr std::size_t kTypesImageSize = 33;
    enum TypeRow { Block = 0, Phone = 1 };
    enum TypeColumn { Vdc = 0, Vac = 1, Res = 2, Cap = 3, Idc = 4, Iac = 5 };
    static constexpr const char* kPairsFile = "\\kzo\\BPAIRS.DAT";
    static constexpr const char* kTypesFile = "\\kzo\\TTYPES.DAT";

    BalancedPairs();

    int count() const;
    void getAll(int* count, std::uint8_t wireA[], std::uint8_t wireB[], std::uint8_t option[]) const;
    int add(int wireA, int wireB, std::uint8_t flags, int notifyObservers);
    int remove(int wireA, int wireB, int notifyObservers);
    int containsWire(int wire) const;
    int load();
    int save();
    // Whether load() / loadTestTypes() has read its file (whatever it found there). Until then the memory
    // holds only what a device just built holds, and writing it would replace the stored set-up.
    bool pairsRead() const { return pairsRead_.load(); }
    bool typesRead() const { return typesRead_.load(); }
    // Back to a device just built: no balanced pairs, the default test types, neither file read. A
    // start-up begins here and reads both files afresh.
    void reset();

    int setTestType(int row, int column, int value);
    int getTestType(int row, int column) const;
    int loadTestTypes();
    int saveTestTypes();

    // File images, for load/save and their tests.
    std::array<std::uint8_t, kImageSize> pairsImage() const;
    std::array<std::uint8_t, kTypesImageSize> typesImage() const;
    // Installs a TTYPES.DAT image; false (defaults installed) when it is not valid.
    bool applyTypesImage(const std::vector<std::uint8_t>& image);
    // Adds the entries of a BPAIRS.DAT image; false when the image is not valid (nothing changes).
    bool applyPairsImage(const std::vector<std::uint8_t>& image);

private:
    struct Entry {
        std::uint8_t wireA = 0, wireB = 0, flags = 0;
    };
    int countLocked() const;
    void installDefaultTypes();
    static std::uint8_t checksumFor(const std::uint8_t* data, std::size_t size);

    mutable std::recursive_mutex mutex_;
    std::array<Entry, kEntries> entries_{};
    std::array<std::array<std::uint8_t, kTypeColumns>, kTypeRows> types_{};
    // Set once the file was read, after what it held is in memory.
    std::atomic<bool> pairsRead_{false};
    std::atomic<bool> typesRead_{false};
};

// The balanced-pairs and test-types files in "\kzo", with any contents: loaded as at start-up. The
// pairs must stay at most four, used entries first, wires 1..8 that never overlap; every test type
// must read back as a valid value. The first input byte picks the file (bit 0).

#include "fuzz/FuzzDevice.h"

#include "core/wires/BalancedPairs.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool pairs = (data[0] & 1) != 0;
    fuzzdevice::writeFile(pairs ? "kzo/BPAIRS.DAT" : "kzo/TTYPES.DAT", data + 1, size - 1);
    BalancedPairs store;
    if (pairs) {
        store.load();
        int count = 0;
        std::uint8_t a[BalancedPairs::kEntries], b[BalancedPairs::kEntries], option[BalancedPairs::kEntries];
        store.getAll(&count, a, b, option);
        if (count < 0 || count > BalancedPairs::kEntries) __builtin_trap();
        unsigned seen = 0;
        for (int i = 0; i < count; ++i) {
            if (a[i] < 1 || a[i] > 8 || b[i] < 1 || b[i] > 8 || a[i] == b[i]) __builtin_trap();
            const unsigned wires = (1u << a[i]) | (1u << b[i]);
            if (seen & wires) __builtin_trap();
            seen |= wires;
        }
    } else {
        store.loadTestTypes();
        for (int row = 0; row < BalancedPairs::kTypeRows; ++row)
            for (int column = 0; column < BalancedPairs::kTypeColumns; ++column)
                store.getTestType(row, column);
    }
    return 0;
}

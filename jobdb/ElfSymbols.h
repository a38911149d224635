#pragma once
// Reads the routine names a shared library exports, straight from the file's ELF dynamic symbol table,
// without loading it: nothing of a library runs before it is known to be wanted.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jobdb {

class ElfSymbols {
public:
    // Parses a shared library built for this machine. False, with a reason, for anything else.
    bool parse(const std::vector<std::uint8_t>& image, std::string& why);
    bool parseFile(const std::string& hostPath, std::string& why);

    // A function the library defines and exports under this name.
    bool exportsFunction(std::string_view name) const;
    const std::vector<std::string>& functions() const { return functions_; }

private:
    std::vector<std::string> functions_;
};

} // namespace jobdb

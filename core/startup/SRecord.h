#pragma once
// One line of a board update file, a Motorola S-record as the boards' boot loaders take it: S0 (header,
// first line only), S1 (16-bit address) or S2 (24-bit address); a count byte of 4 to 64 covering the
// address, data and checksum; the checksum the one's complement of the low byte of the sum of count,
// address and data bytes. A line holds at least 12 characters and at least (count + 2) x 2; characters
// after the checksum are not read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SRecord {
public:
    static constexpr std::size_t kMinLine = 12;
    static constexpr unsigned kMinCount = 4;
    static constexpr unsigned kMaxCount = 64;
    // A line as the update file is read: at most this many characters; a longer one continues as the
    // next line.
    static constexpr std::size_t kMaxLine = 254;

    enum class Error {
        None,
        TooShort,      // a = line length
        NotS,          //
        CountNotHex,   //
        CountTooSmall, // a = count
        CountTooLarge, // a = count
        LineTooShort,  // a = count, b = line length
        AddressNotHex, // a = index of the address byte (2, 1, 0; 2 is the high byte of an S2 address)
        MisplacedS0,   // an S0 record after the first line
        BadType,       //
        DataNotHex,    //
        SumNotHex,     //
        BadSum,        // a = computed sum, b = expected checksum, c = checksum found
    };

    // The update-file check logs these; the flashing pass prints the second set to the debug output.
    enum class Wording { Check, Flash };

    // Parses one line (line end already removed). firstLine: whether an S0 record is allowed.
    static SRecord parse(std::string_view line, bool firstLine);
    // The message for a refused line, with its "\r\n".
    std::string message(Wording wording) const;

    bool ok() const { return error == Error::None; }
    // 24-bit address and data as the boot loader's write takes them: address big-endian, then data.
    std::vector<std::uint8_t> writeBuffer() const;

    Error error = Error::None;
    int a = 0, b = 0, c = 0;
    char type = 0;      // '0', '1' or '2'
    unsigned count = 0; // the count byte
    std::uint32_t address = 0;
    std::vector<std::uint8_t> data; // S0: the address field too
};

/*
 * Parses one update-file line into an SRecord, words a refused line's message for the check or the
 * flashing pass, and builds the boot loader's write buffer from a parsed record. parse walks the
 * line from left to right (count, address, data, checksum) and returns at the first fault through
 * fail, which stores the error and its numbers in the record's a, b and c. message turns those
 * numbers back into text.
 */
#include "core/startup/SRecord.h"

#include "core/util/TextParsing.h"

#include "platform/base/DebugOutput.h"

#include <algorithm>

namespace {

// False when fewer than two characters remain at 'at', so a line cut short ends in the matching
// NotHex error instead of a read past its end.
bool hexByte(std::string_view line, std::size_t at, std::uint8_t& value) {
    return at + 2 <= line.size() && core::parseHexByte(line.substr(at, 2), &value);
}

// The record is taken by value and handed back, so what was parsed before the fault (type, count,
// address, data so far) stays in the refused record.
SRecord fail(SRecord r, SRecord::Error e, int a = 0, int b = 0, int c = 0) {
    r.error = e;
    r.a = a;
    r.b = b;
    r.c = c;
    return r;
}

} // namespace

SRecord SRecord::parse(std::string_view line, bool firstLine) {
    SRecord r;
    const int length = static_cast<int>(line.size());
    if (line.size() < kMinLine) return fail(r, Error::TooShort, length);
    if (line[0] != 'S') return fail(r, Error::NotS);
    r.type = line[1];
    std::uint8_t countByte = 0;
    if (!hexByte(line, 2, countByte)) return fail(r, Error::CountNotHex);
    r.count = countByte;
    if (r.count < kMinCount) return fail(r, Error::CountTooSmall, static_cast<int>(r.count));
    if (r.count > kMaxCount) return fail(r, Error::CountTooLarge, static_cast<int>(r.count));
    // Two characters for 'S' and the type, two for the count, then two for each counted byte:
    // count 4 needs (4 + 2) x 2 = 12 characters.
    if (line.size() < (r.count + 2) * 2)
        return fail(r, Error::LineTooShort, static_cast<int>(r.count), length);

    // The type is judged only after the address field is read. S0 and any unknown type read two
    // address bytes, and an unknown type with a non-hex address is refused as AddressNotHex rather
    // than BadType.
    const unsigned addressBytes = r.type == '2' ? 3 : 2;
    unsigned sum = r.count;
    std::size_t at = 4;
    for (unsigned i = 0; i < addressBytes; ++i, at += 2) {
        std::uint8_t v = 0;
        if (!hexByte(line, at, v))
            return fail(r, Error::AddressNotHex, static_cast<int>(addressBytes - 1 - i));
        r.address = r.address << 8 | v;
        sum += v;
    }
    // An S0 header keeps its address field as data, high byte first, and gets address 0: field
    // 1234 puts 0x12 0x34 ahead of the header bytes.
    if (r.type == '0') {
        if (!firstLine) return fail(r, Error::MisplacedS0);
        for (unsigned i = 0; i < addressBytes; ++i)
            r.data.push_back(static_cast<std::uint8_t>(r.address >> (8 * (addressBytes - 1 - i))));
        r.address = 0;
    } else if (r.type != '1' && r.type != '2') {
        return fail(r, Error::BadType);
    }
    // kMinCount keeps this from wrapping: count 4 on an S2 line leaves 4 - 3 - 1 = 0 data bytes.
    const unsigned dataBytes = r.count - addressBytes - 1;
    for (unsigned i = 0; i < dataBytes; ++i, at += 2) {
        std::uint8_t v = 0;
        if (!hexByte(line, at, v)) return fail(r, Error::DataNotHex);
        r.data.push_back(v);
        sum += v;
    }
    std::uint8_t found = 0;
    if (!hexByte(line, at, found)) return fail(r, Error::SumNotHex);
    // Example "S10400107F6C": the sum 04 + 00 + 10 + 7F is 0x93, and its complement 0x6C matches.
    // computed only goes into the message.
    const unsigned computed = sum & 0xFF;
    const unsigned expected = ~sum & 0xFF;
    if (found != expected)
        return fail(r, Error::BadSum, static_cast<int>(computed), static_cast<int>(expected), found);
    return r;
}

// Check and Flash differ in some texts; under Flash a misplaced S0 reads the same as an unknown
// type.
std::string SRecord::message(Wording wording) const {
    const bool check = wording == Wording::Check;
    switch (error) {
    case Error::None:
        return {};
    case Error::TooShort:
        return plat::formatString("String len %d way too short\r\n", a);
    case Error::NotS:
        return check ? "Invalid line beginning character\r\n" : "String does not start with S\r\n";
    case Error::CountNotHex:
        return "Expecting hex length byte, did not get it\r\n";
    case Error::CountTooSmall:
        return check ? std::string("Length byte too short\r\n")
                     : plat::formatString("Length %d too short\r\n", a);
    case Error::CountTooLarge:
        return check ? std::string("Length byte too long\r\n")
                     : plat::formatString("Length %d too long\r\n", a);
    case Error::LineTooShort:
        return plat::formatString("Length %d too long for string length %d\r\n", a, b);
    case Error::AddressNotHex:
        return plat::formatString("Expecting hex addr[%d], did not get it\r\n", a);
    case Error::MisplacedS0:
        return check ? "Invalid S0 code\r\n" : "Have S, but no 1 or 2\r\n";
    case Error::BadType:
        return check ? "Invalid S code\r\n" : "Have S, but no 1 or 2\r\n";
    case Error::DataNotHex:
        return "Expecting hex data byte, did not get it\r\n";
    case Error::SumNotHex:
        return "Expecting hex checksum, did not get it\r\n";
    case Error::BadSum:
        return plat::formatString(check ? "Checksum %02X does not match %02X (~%02X)\r\n"
                                        : "My checksum %02X does not match %02X (~%02X)\r\n",
                                  a, b, c);
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// Always three address bytes, so an S1 address gets a zero high byte: S1 address 0x0010 with data
// 7F gives 00 00 10 7F, and an S0 record starts 00 00 00.
std::vector<std::uint8_t> SRecord::writeBuffer() const {
    std::vector<std::uint8_t> out(3 + data.size());
    out[0] = static_cast<std::uint8_t>(address >> 16);
    out[1] = static_cast<std::uint8_t>(address >> 8);
    out[2] = static_cast<std::uint8_t>(address);
    std::copy(data.begin(), data.end(), out.begin() + 3);
    return out;
}

/*
 * Lists the phone systems that can be offered, in a fixed order, each with a decoder file name, a
 * long and a short display name, and a manufacturer and model number. all() hands out the one
 * constant array, so every caller sees the same entries in the same order. Entries with the same
 * manufacturer number share a maker and differ by model number. Each manufacturer and model pair
 * occurs once in the table. The table holds data only; how a system is offered is decided by the
 * code that reads it.
 */
#include "core/codecs/PhoneSystemCandidates.h"

namespace {

// Names are shown to the operator as they stand ("Ericcson" included).
constexpr std::array<PhoneSystemCandidate, PhoneSystemCandidates::kCount> kCandidates{{
    {"f1024010.ngx", "Alcatel", "Alcatel", 7, 1},
    {"f1024044.ngx", "Alcatel 4095 phone", "Alcatel 4095", 7, 3},
    {"f1024041.ngx", "Ascotel Intelligate", "Ascotel Intelligate", 27, 1},
    {"f1024007.ngx", "Aspect", "Aspect", 6, 1},
    {"f1024003.ngx", "Avaya Definity 2 wire", "Avaya Definity 2W", 2, 1},
    {"f1024017.ngx", "Avaya Definity 4 wire", "Avaya Definity 4W", 2, 2},
    {"f1024052.ngx", "Avaya Definity Console302", "Avaya Def. Console", 2, 6},
    {"f1024005.ngx", "Avaya Merlin Magix", "Avaya Merlin Magix", 2, 3},
    {"f1024021.ngx", "Avaya MLX", "Avaya MLX", 2, 5},
    {"f1024022.ngx", "Avaya / SDX INDeX", "Avaya / SDX INDeX", 2, 4},
    {"f1024045.ngx", "Bosch Integral-3 4 wire", "Bosch Integral-3 4W", 8, 4},
    {"f1024025.ngx", "Bosch Integral 2 wire", "Bosch Integral 2W", 8, 1},
    {"f1024019.ngx", "Bosch Integral 4 wire", "Bosch Integral 4W", 8, 2},
    {"f1024028.ngx", "Bosch Integral 55 2 wire", "Bosch Integral 55 2W", 8, 3},
    {"f1024011.ngx", "BRI", "BRI", 17, 1},
    {"f1024040.ngx", "BRI NI1", "BRI NI1", 17, 2},
    {"f1024050.ngx", "Comdial", "Comdial", 26, 2},
    {"f1024032.ngx", "eOn-EQ", "eOn-EQ", 24, 1},
    {"f1024042.ngx", "Ericsson BP 50/250 MFC/ELU-D3", "Ericsson BP 50/250", 4, 3},
    {"f1024008.ngx", "Ericsson MD110", "Ericsson MD110", 4, 1},
    {"f1024012.ngx", "Ericcson MD110 500 / 700 phones", "Ericcson MD110 5x/7x", 4, 2},
    {"f1024049.ngx", "ESI-100", "ESI-100", 29, 1},
    {"f1024016.ngx", "Fujitsu 9600", "Fujitsu 9600", 20, 1},
    {"f1024018.ngx", "Intecom", "Intecom", 10, 1},
    {"f1024031.ngx", "Intecom 4 wire", "Intecom 4W", 10, 2},
    {"f1024009.ngx", "INTER-TEL Axxess/Vision", "INTER-TEL Axx/Vis", 11, 1},
    {"f1024046.ngx", "LG LDK-50", "LG LDK-50", 23, 2},
    {"f1024029.ngx", "LG Starex CS", "LG Starex CS", 23, 1},
    {"f1024023.ngx", "Mitel SX2000", "Mitel SX2000", 16, 1},
    {"f1024047.ngx", "Nakayo", "Nakayo", 28, 1},
    {"f1024006.ngx", "NEC NEAX", "NEC NEAX", 3, 4},
    {"f1024014.ngx", "Nortel Matra", "Nortel Matra", 1, 3},
    {"f1024001.ngx", "Nortel Meridian phone", "Nortel Merid. phone", 1, 1},
    {"f1024048.ngx", "Nortel Meridian console", "Nortel Merid. Con", 1, 4},
    {"f1024002.ngx", "Nortel Norstar", "Nortel Norstar", 1, 2},
    {"f1024030.ngx", "Panasonic", "Panasonic", 15, 1},
    {"f1024034.ngx", "Panasonic 7600", "Panasonic 7600", 15, 2},
    {"f1024020.ngx", "Philips 4 wire", "Philips 4W", 19, 2},
    {"f1024043.ngx", "Philips 4 wire TMP phone", "Philips 4W TMP", 19, 3},
    {"f1024015.ngx", "Philips SOPHOS IS3000 2 wire", "Philips SOPHOS 2W", 19, 1},
    {"f1024051.ngx", "Polycom 550D", "Polycom 550D", 30, 1},
    {"f1024024.ngx", "Rockwell Spectrum", "Rockwell Spectrum", 21, 1},
    {"f1024013.ngx", "Samsung DCS828", "Samsung DCS828", 18, 1},
    {"f1024033.ngx", "Samsung INFOREX", "Samsung INFOREX", 18, 2},
    {"f1024004.ngx", "Siemens Hicom", "Siemens Hicom", 5, 1},
    {"f1024036.ngx", "Siemens Realitis ISDT 2 wire", "Siemens Realitis 2W", 5, 4},
    {"f1024035.ngx", "Siemens Realitis 4 wire", "Siemens Realitis 4W", 5, 3},
    {"f1024027.ngx", "Siemens ROLMLink", "Siemens ROLMLink", 5, 2},
    {"f1024037.ngx", "Tadiran Coral", "Tadiran Coral", 25, 1},
    {"f1024038.ngx", "Teltronics phone", "Teltronics phone", 26, 1},
    {"f1024026.ngx", "Toshiba", "Toshiba", 22, 1},
}};

} // namespace

// The array has static storage, so the returned reference stays valid for the whole run and needs
// no copy. Its order is the order set out above.
const std::array<PhoneSystemCandidate, PhoneSystemCandidates::kCount>& PhoneSystemCandidates::all() {
    return kCandidates;
}

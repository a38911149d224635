/*
 * Builds the list of entries that a new device registry is seeded with. Each zone in the table
 * becomes four REG_SZ or REG_BINARY values under HKEY_LOCAL_MACHINE\Time Zones\<key>, followed by
 * the clock's AutoDST switch and a bare touch-screen key. The table holds plain data, and
 * daylight-saving rules are built with rule(). deviceDefaults() rebuilds the whole list on every
 * call.
 */
#include "platform/base/RegistrySeed.h"

#include "platform/base/TimeZoneInformation.h"
#include "platform/base/Utf16.h"

namespace plat {

namespace {

// Bias is in minutes, with UTC = local time + Bias. For example, "(GMT+01:00)" zones carry -60 and
// "(GMT-08:00)" carries 480.
struct Zone {
    const char* key;
    const char* display;
    const char* standardName;
    const char* daylightName;
    std::int32_t bias;
    std::int32_t daylightBias;
    SystemTime standardDate; // wMonth 0: no daylight saving
    SystemTime daylightDate;
};

// Yearly rule: month, day of the week (0 = Sunday), week of the month (5 = last), hour.
constexpr SystemTime rule(int month, int dayOfWeek, int week, int hour) {
    // The result is the yearly-rule form of a SystemTime: wDay holds the week of the month rather
    // than a date, and only month, weekday, week and hour are set here.
    SystemTime t;
    t.wMonth = static_cast<std::uint16_t>(month);
    t.wDayOfWeek = static_cast<std::uint16_t>(dayOfWeek);
    t.wDay = static_cast<std::uint16_t>(week);
    t.wHour = static_cast<std::uint16_t>(hour);
    return t;
}

// Fills both dates of every zone without daylight saving, always together with a daylightBias of
// 0.
constexpr SystemTime kNone{};
// North America since 2007: second Sunday of March to the first Sunday of November, 2:00.
constexpr SystemTime kUsEnd = rule(11, 0, 1, 2);
// As a zone's daylightDate, this starts daylight time in week 2 of March on a Sunday at 2:00.
// kUsEnd goes in standardDate and brings standard time back.
constexpr SystemTime kUsStart = rule(3, 0, 2, 2);
// European Union: last Sunday of March to the last Sunday of October, 1:00 UTC.
constexpr SystemTime kEuEnd0 = rule(10, 0, 5, 2), kEuStart0 = rule(3, 0, 5, 1);
// The hour is local time, so it is shifted per offset to keep the change at 1:00 UTC. For W.
// Europe (UTC+1), daylight starts at 2:00 standard time and ends at 3:00 daylight time (UTC+2).
constexpr SystemTime kEuEnd1 = rule(10, 0, 5, 3), kEuStart1 = rule(3, 0, 5, 2);
constexpr SystemTime kEuEnd2 = rule(10, 0, 5, 4), kEuStart2 = rule(3, 0, 5, 3);

// Zones are seeded in this order.
const Zone kZones[] = {
    {"UTC", "(GMT) Coordinated Universal Time", "Coordinated Universal Time", "Coordinated Universal Time", 0,
     0, kNone, kNone},
    {"GMT Standard Time", "(GMT) Greenwich Mean Time : Dublin, Edinburgh, Lisbon, London",
     "GMT Standard Time", "GMT Daylight Time", 0, -60, kEuEnd0, kEuStart0},
    {"Greenwich Standard Time", "(GMT) Monrovia, Reykjavik", "Greenwich Standard Time",
     "Greenwich Daylight Time", 0, 0, kNone, kNone},
    {"W. Europe Standard Time", "(GMT+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna",
     "W. Europe Standard Time", "W. Europe Daylight Time", -60, -60, kEuEnd1, kEuStart1},
    {"Central Europe Standard Time", "(GMT+01:00) Belgrade, Bratislava, Budapest, Ljubljana, Prague",
     "Central Europe Standard Time", "Central Europe Daylight Time", -60, -60, kEuEnd1, kEuStart1},
    {"Romance Standard Time", "(GMT+01:00) Brussels, Copenhagen, Madrid, Paris", "Romance Standard Time",
     "Romance Daylight Time", -60, -60, kEuEnd1, kEuStart1},
    {"GTB Standard Time", "(GMT+02:00) Athens, Bucharest", "GTB Standard Time", "GTB Daylight Time", -120,
     -60, kEuEnd2, kEuStart2},
    {"FLE Standard Time", "(GMT+02:00) Helsinki, Kyiv, Riga, Sofia, Tallinn, Vilnius", "FLE Standard Time",
     "FLE Daylight Time", -120, -60, kEuEnd2, kEuStart2},
    {"Russian Standard Time", "(GMT+03:00) Moscow, St. Petersburg", "Russian Standard Time",
     "Russian Daylight Time", -180, 0, kNone, kNone},
    {"India Standard Time", "(GMT+05:30) Chennai, Kolkata, Mumbai, New Delhi", "India Standard Time",
     "India Daylight Time", -330, 0, kNone, kNone},
    {"China Standard Time", "(GMT+08:00) Beijing, Chongqing, Hong Kong, Urumqi", "China Standard Time",
     "China Daylight Time", -480, 0, kNone, kNone},
    {"Tokyo Standard Time", "(GMT+09:00) Osaka, Sapporo, Tokyo", "Tokyo Standard Time", "Tokyo Daylight Time",
     -540, 0, kNone, kNone},
    {"AUS Eastern Standard Time", "(GMT+10:00) Canberra, Melbourne, Sydney", "AUS Eastern Standard Time",
     "AUS Eastern Daylight Time", -600, -60, rule(4, 0, 1, 3), rule(10, 0, 1, 2)},
    {"New Zealand Standard Time", "(GMT+12:00) Auckland, Wellington", "New Zealand Standard Time",
     "New Zealand Daylight Time", -720, -60, rule(4, 0, 1, 3), rule(9, 0, 5, 2)},
    {"Hawaiian Standard Time", "(GMT-10:00) Hawaii", "Hawaiian Standard Time", "Hawaiian Daylight Time", 600,
     0, kNone, kNone},
    {"Alaskan Standard Time", "(GMT-09:00) Alaska", "Alaskan Standard Time", "Alaskan Daylight Time", 540,
     -60, kUsEnd, kUsStart},
    {"Pacific Standard Time", "(GMT-08:00) Pacific Time (US & Canada)", "Pacific Standard Time",
     "Pacific Daylight Time", 480, -60, kUsEnd, kUsStart},
    {"US Mountain Standard Time", "(GMT-07:00) Arizona", "US Mountain Standard Time",
     "US Mountain Daylight Time", 420, 0, kNone, kNone},
    {"Mountain Standard Time", "(GMT-07:00) Mountain Time (US & Canada)", "Mountain Standard Time",
     "Mountain Daylight Time", 420, -60, kUsEnd, kUsStart},
    {"Central Standard Time", "(GMT-06:00) Central Time (US & Canada)", "Central Standard Time",
     "Central Daylight Time", 360, -60, kUsEnd, kUsStart},
    {"Eastern Standard Time", "(GMT-05:00) Eastern Time (US & Canada)", "Eastern Standard Time",
     "Eastern Daylight Time", 300, -60, kUsEnd, kUsStart},
    {"Atlantic Standard Time", "(GMT-04:00) Atlantic Time (Canada)", "Atlantic Standard Time",
     "Atlantic Daylight Time", 240, -60, kUsEnd, kUsStart},
    {"Newfoundland Standard Time", "(GMT-03:30) Newfoundland", "Newfoundland Standard Time",
     "Newfoundland Daylight Time", 210, -60, kUsEnd, kUsStart},
};

// Builds a REG_SZ value under HKEY_LOCAL_MACHINE, stored as UTF-16 bytes.
RegistrySeed::Entry text(const std::string& subkey, const char* name, const char* value) {
    return {HKEY_LOCAL_MACHINE, subkey, false, name, REG_SZ, Utf16::toBytes(value, true)};
}

} // namespace

// The 23 zones give 92 entries, followed by the AutoDST value and the touch key.
std::vector<RegistrySeed::Entry> RegistrySeed::deviceDefaults() {
    std::vector<Entry> entries;
    for (const Zone& zone : kZones) {
        // A backslash separates key levels, so this names a subkey two levels below
        // HKEY_LOCAL_MACHINE.
        const std::string key = std::string("Time Zones\\") + zone.key;
        entries.push_back(text(key, "Display", zone.display));
        entries.push_back(text(key, "Std", zone.standardName));
        entries.push_back(text(key, "Dlt", zone.daylightName));
        TimeZoneInformation tz;
        tz.Bias = zone.bias;
        // Standard time is Bias alone.
        tz.StandardBias = 0;
        // In daylight time UTC = local + Bias + DaylightBias. For example, Pacific gives 480 +
        // (-60) = 420 minutes, which is UTC-7.
        tz.DaylightBias = zone.daylightBias;
        tz.StandardDate = zone.standardDate;
        tz.DaylightDate = zone.daylightDate;
        const auto tzi = tz.toTzi();
        // TZI holds the binary form that toTzi() gives for the zone.
        entries.push_back({HKEY_LOCAL_MACHINE, key, false, "TZI", REG_BINARY, {tzi.begin(), tzi.end()}});
    }
    // A REG_DWORD is four little-endian bytes, so 1 is stored as {1, 0, 0, 0}.
    const std::uint32_t autoDst = 1;
    entries.push_back({HKEY_LOCAL_MACHINE,
                       "Software\\Microsoft\\Clock",
                       false,
                       "AutoDST",
                       REG_DWORD,
                       {static_cast<std::uint8_t>(autoDst), 0, 0, 0}});
    // keyOnly makes the key exist with no value in it, so the empty name, the type 0 and the empty
    // data are not used as a value.
    entries.push_back({HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\TOUCH", true, "", 0, {}});
    return entries;
}

} // namespace plat

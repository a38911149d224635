/*
 * Runs the clock dialog. onInitDialog fills the zone list from the registry's time zone subkeys
 * and seeds the calendar and time picker from the device's local time; two one-second timers then
 * keep both controls ticking until the operator edits one. onOK applies the chosen zone and
 * AutoDST, then posts the board clock set to the line as a job. When that job's result is 0, the
 * result callback posts a NotSetMessage to the main window. The dialog ends right after posting,
 * and neither lambda captures the dialog, so the job never touches it.
 */
#include "screens/system/DBSysClock.h"

#include "ui/AppFonts.h"
#include "ui/DlgMessageOK.h"

#include "core/util/RegistryHelpers.h"
#include "core/util/TimeZoneLoader.h"
#include "jobdb/SettingsDB.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceClock.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/base/Registry.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"

#include <memory>
#include <utility>

namespace {
constexpr const char* kClockKey = "Software\\Microsoft\\Clock";
constexpr const char* kZonesKey = "Time Zones";

// The dialog has gone by the time the SMC's tries end: the main window shows the message, from the
// line's thread, in a box that goes with it.
class NotSetMessage : public plat::ModalRequest {
public:
    // Adopts the object tellNotSet allocated with new, so it is freed once the box returns. The
    // box has no parent because the dialog that asked has already ended.
    int runModal() override {
        std::unique_ptr<NotSetMessage> self(this);
        DlgMessageOK box(DBSysClock::kNotSetText, nullptr);
        return box.runModal();
    }
};

// Hands the request to the main window's thread. When posting fails, nobody will ever run it, so
// it is deleted here instead.
void tellNotSet() {
    plat::logAlways("DBSysClock", "the SMC did not take the clock: not set");
    auto* message = new NotSetMessage;
    if (!plat::postMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                           reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(message))))
        delete message;
}

// Returns before reading either clock when debug output is off, so a timer tick costs only the
// check.
void trace(const char* where) {
    if (!plat::DebugOutput::enabled()) return;
    const plat::SystemTime l = plat::DeviceClock::instance().getLocalTime();
    const plat::SystemTime u = plat::DeviceClock::instance().getSystemTime();
    plat::debugRaw("%s LOC: %d/%d/%d::%02d:%02d:%02d ; SYS: %d/%d/%d::%02d:%02d:%02d\r\n", where, l.wMonth,
                   l.wDay, l.wYear, l.wHour, l.wMinute, l.wSecond, u.wMonth, u.wDay, u.wYear, u.wHour,
                   u.wMinute, u.wSecond);
}
} // namespace

// The board clock function is moved in, and the job in onOK later copies it. The system templates
// are registered ahead of the dialog being built from kTemplateId.
DBSysClock::DBSysClock(BoardClock boardClock, BoardScheduler& line, plat::Window* parent)
    : DlgPopup(kTemplateId, parent), boardClock_(std::move(boardClock)), line_(line) {
    SystemTemplates::registerAll();
}

bool DBSysClock::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachControl(calendar_, SystemTemplates::kClockCalendarId);
    attachControl(time_, SystemTemplates::kClockTimeId);
    attachControl(zone_, SystemTemplates::kClockZoneId);
    attachControl(autoDst_, SystemTemplates::kClockAutoDstId);
    setControlFont(SystemTemplates::kClockTimeLabelId, AppFonts::tahoma10Bold(), true);
    setControlFont(SystemTemplates::kClockZoneLabelId, AppFonts::tahoma10Bold(), true);
    zone_.setFont(&AppFonts::tahoma14());
    calendar_.setColor(plat::MonthCalendar::Background, 0xFFA078);
    calendar_.setColor(plat::MonthCalendar::TitleBk, 0xFFA078);
    calendar_.setColor(plat::MonthCalendar::Text, 0x100020);
    calendar_.setColor(plat::MonthCalendar::TitleText, 0x100020);
    placeTopLeft(true);

    std::uint32_t autoDst = 0;
    // autoDst starts at 0, so the box stays unchecked unless the read stores a nonzero value.
    core::regReadDword(plat::HKEY_LOCAL_MACHINE, kClockKey, "AutoDST", &autoDst);
    autoDst_.setCheck(autoDst != 0);
    std::string current;
    // The current zone comes from the "@" value, then from "Default", and falls back to
    // kDefaultZone when neither read succeeds. onOK writes both values, so the two normally agree.
    if (!core::regReadString(plat::HKEY_LOCAL_MACHINE, kZonesKey, "@", current) &&
        !core::regReadString(plat::HKEY_LOCAL_MACHINE, kZonesKey, "Default", current))
        current = kDefaultZone;
    std::vector<std::string> keys;
    // With no registry, keys stays empty and the combo is left with no entries. In that case onOK
    // skips all zone work.
    if (const auto reg = plat::Registry::current())
        reg->enumSubkeys(plat::HKEY_LOCAL_MACHINE, kZonesKey, keys);
    zone_.resetContent();
    for (const std::string& key : keys) {
        // Keys longer than kMaxZoneName (50) characters, and zones whose data fails to load, are
        // skipped and never reach the list.
        if (key.size() > kMaxZoneName) continue;
        Zone z;
        z.key = key;
        if (!core::loadTimeZone(key, z.info, z.display)) continue;
        // The item data is the index this zone is about to get in zones_. The push_back therefore
        // has to come after it. onOK maps a selection back through this index, not through the
        // combo position.
        const int index = zone_.addString(z.display.empty() ? key : z.display);
        zone_.setItemData(index, static_cast<std::intptr_t>(zones_.size()));
        // If no key matches, nothing is selected. If several match, the last one wins.
        if (plat::DeviceFileSystem::sameName(key, current)) zone_.setCurSel(index);
        zones_.push_back(std::move(z));
    }
    const plat::SystemTime now = plat::DeviceClock::instance().getLocalTime();
    calendar_.setDate(now.wYear, now.wMonth, now.wDay);
    time_.setTime(now.wHour, now.wMinute, now.wSecond);
    // Both timers run at kTickMs (1000 ms). onNotify kills one of them when the operator edits its
    // control.
    setTimer(kTimeTimer, kTickMs);
    setTimer(kDateTimer, kTickMs);
    return true;
}

plat::LResult DBSysClock::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    // Everything except WM_TIMER goes to the base. The timer id in w picks which control is
    // refreshed from the one local time read here.
    if (message != plat::WM_TIMER) return DlgPopup::windowProc(message, w, l);
    const plat::SystemTime now = plat::DeviceClock::instance().getLocalTime();
    trace("DBSysClock::");
    if (w == kTimeTimer) time_.setTime(now.wHour, now.wMinute, now.wSecond);
    if (w == kDateTimer) calendar_.setDate(now.wYear, now.wMonth, now.wDay);
    return 0;
}

void DBSysClock::onNotify(int id, int code, plat::LParam extra) {
    // The operator's own entries are no longer overwritten by the ticking clock.
    if (id == SystemTemplates::kClockTimeId && code == plat::DTN_DATETIMECHANGE) killTimer(kTimeTimer);
    if (id == SystemTemplates::kClockCalendarId && code == plat::MCN_SELECT) killTimer(kDateTimer);
    DlgPopup::onNotify(id, code, extra);
}

void DBSysClock::onOK() {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    calendar_.getDate(year, month, day);
    time_.getTime(hour, minute, second);
    // The year is checked before anything is written, so a refused year changes neither the zone
    // nor the clock, and the dialog stays open. The box lives on this stack and is sent, not
    // posted, to the main window.
    if (year < 2000 || year > 2098) {
        DlgMessageOK box("Invalid year.", this);
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                          reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box)));
        return;
    }
    // A selection of -1 skips the zone, registry and settings writes, but the time is still set.
    // at() throws if the item data were outside zones_.
    if (const int sel = zone_.getCurSel(); sel >= 0) {
        const Zone& z = zones_.at(static_cast<std::size_t>(zone_.getItemData(sel)));
        plat::DeviceClock::instance().setTimeZone(z.info);
        core::regWriteDword(plat::HKEY_LOCAL_MACHINE, kClockKey, "AutoDST", autoDst_.getCheck() ? 1 : 0);
        core::regWriteString(plat::HKEY_LOCAL_MACHINE, kZonesKey, "@", z.key);
        core::regWriteString(plat::HKEY_LOCAL_MACHINE, kZonesKey, "Default", z.key);
        jobdb::SettingsDB::instance().saveTimeZone();
    }
    plat::debugRaw("Writing to RTC: %d:%02d:%02d\r\n", hour, minute, second);
    // Along the clock's line: the dialog ends at once, whatever the SMC does, the tries hold none of
    // the screens' work of the SMC, and an exit cuts them with the rest of the board work. Each try
    // sends the time set moved on by the time since OK, so neither the wait for the line nor a try the
    // board missed sets its clock late.
    if (boardClock_) {
        // now is a function, not a fixed time: the BoardClock calls it as each try goes out, for
        // the moved-on time.
        const auto now = SmcClock::movingOn(year, month, day, hour, minute, second);
        line_.post({nullptr,
                    [clock = boardClock_, now](plat::Event* cancel) {
                        // The clock gives 1 when the board took the time. A cancelled request maps
                        // to -1, so an exit never shows the message.
                        const int taken = clock(now, cancel);
                        // Cut by the exit: nobody is left to tell.
                        return cancel && cancel->isSet() ? -1 : taken;
                    },
                    [](int result) {
                        // Only 0 (not taken) tells the operator; 1 and -1 stay silent.
                        if (result == 0) tellNotSet();
                    },
                    0, plat::kInfinite, BoardLines::kSmc});
    }
    // Reached whether or not a board clock exists; the post does not wait for the line.
    endDialog(plat::IDOK);
}

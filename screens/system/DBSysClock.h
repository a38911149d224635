#pragma once
// "Clock": date, time, time zone and daylight saving. OK sets the device clock's zone (never the
// host's), writes the zone and AutoDST to the registry and settings.db, and sets the SMC board's
// clock, whose echo moves the device clock; when the SMC does not take it, a message says the clock
// was not set. A year outside 2000..2098 is refused ("Invalid year.").

#include "resources/dialogs/system/SystemTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include "core/boards/smc/SmcClock.h"
#include "core/model/BoardScheduler.h"

#include "platform/base/Event.h"
#include "platform/base/TimeZoneInformation.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/MonthCalendar.h"
#include "platform/gui/TimePicker.h"

#include <functional>
#include <string>
#include <vector>

class DBSysClock : public DlgPopup {
public:
    static constexpr int kTemplateId = SystemTemplates::kClock;
    static constexpr unsigned kTimeTimer = 1;
    static constexpr unsigned kDateTimer = 2;
    static constexpr unsigned kTickMs = 1000;
    static constexpr std::size_t kMaxZoneName = 50;
    static constexpr const char* kDefaultZone = "Central Standard Time";

    struct Zone {
        std::string key;
        std::string display;
        plat::TimeZoneInformation info{};
    };
    static constexpr const char* kNotSetText = "The clock was not set: the SMC board does not answer.";
    // Sets the SMC board's clock to the time the function gives as each try goes out, with the
    // request's cancel object; 1 when the board took it.
    using BoardClock = std::function<int(const std::function<SmcClock::Setting()>&, plat::Event*)>;

    // The sets go along `line`: the program's clock line (MainScreen::clockLine).
    DBSysClock(BoardClock boardClock, BoardScheduler& line, plat::Window* parent);

    bool onInitDialog() override;
    void onOK() override;
    void onNotify(int id, int code, plat::LParam extra) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    const std::vector<Zone>& zones() const { return zones_; }
    plat::MonthCalendar& calendar() { return calendar_; }
    plat::TimePicker& timePicker() { return time_; }
    plat::ComboBox& zoneCombo() { return zone_; }
    plat::CheckBox& autoDst() { return autoDst_; }

private:
    BoardClock boardClock_;
    BoardScheduler& line_;
    std::vector<Zone> zones_;
    GreenButton ok_;
    GreenButton cancel_;
    plat::MonthCalendar calendar_;
    plat::TimePicker time_;
    plat::ComboBox zone_;
    plat::CheckBox autoDst_;
};

/*
 * A loop that wakes every lookMs_ posts one retelling of each owed setting on its board's line
 * once the board is heard after the later of the debt's tick and the last retelling; the sending
 * flag keeps at most one retelling queued or running per setting.
 */
#include "core/feature/OwedSettings.h"

#include "core/comm/BoardAnswering.h"
#include "core/model/BoardScheduler.h"

#include <algorithm>

// Sized in place because Watched holds an atomic, which cannot be copied or moved into the vector.
OwedSettings::OwedSettings(std::vector<Setting> settings, BoardScheduler& scheduler, std::uint32_t lookMs)
    : watched_(settings.size()), scheduler_(scheduler), lookMs_(lookMs) {
    for (std::size_t i = 0; i < settings.size(); ++i)
        watched_[i].setting = settings[i];
}

OwedSettings::~OwedSettings() {
    // Stopped first, so the loop cannot post another retelling after forget has run.
    stop(kDestructorWaitMs);
    // A retelling still waiting on a line must not outlive the settings it names.
    scheduler_.forget(this);
}

void OwedSettings::threadMain(std::uintptr_t) {
    while (!shouldStop(lookMs_)) {
        for (Watched& w : watched_) {
            std::uint32_t since = 0;
            if (!w.setting.model->owes(since) || w.sending.load()) continue;
            // Heard after the value's last try ended (or after its last retelling): told again.
            const std::uint32_t heard = w.setting.board->lastHeardTick();
            const std::uint32_t after = std::max(since, w.retoldAt);
            // The check is wrap-safe: with after 0xFFFFFFF0 and heard 0x10 the difference is 32,
            // so the setting is retold; a heard tick of 0 means the board was never heard.
            if (heard == 0 || static_cast<std::int32_t>(heard - after) <= 0) continue;
            w.retoldAt = heard;
            w.sending.store(true);
            // Kind 0 is never replaced, and there is no limit, so only the task's own tries and
            // the closing deadline bound it.
            scheduler_.post({this,
                             [&w](plat::Event* cancel) {
                                 const int result = w.setting.model->retell(kTries, cancel);
                                 w.sending.store(false);
                                 return result;
                             },
                             {},
                             0,
                             plat::kInfinite,
                             static_cast<unsigned>(w.setting.line)});
        }
    }
}

#include "core/feature/OwedSettings.h"

#include "core/comm/BoardAnswering.h"
#include "core/model/BoardScheduler.h"

OwedSettings::OwedSettings(std::vector<Setting> settings, BoardScheduler& scheduler, std::uint32_t lookMs)
    : watched_(settings.size()), scheduler_(scheduler), lookMs_(lookMs) {
    for (std::size_t i = 0; i < settings.size(); ++i)
        watched_[i].setting = settings[i];
}

OwedSettings::~OwedSettings() {
    stop(kDestructorWaitMs);
    // A retelling still waiting on a line must not outlive the settings it names.
    scheduler_.forget(this);
}

void OwedSettings::threadMain(std::uintptr_t) {
    while (!shouldStop(lookMs_)) {
        for (Watched& w : watched_) {
            const std::uint32_t heard = w.setting.board->lastHeardTick();
            if (!w.setting.model->owes()) {
                w.owedSeen = false;
                continue;
            }
            // First seen owed: the board as last heard then; it is retold once heard after that.
            if (!w.owedSeen) {
                w.owedSeen = true;
                w.heardAtFailure = heard;
                continue;
            }
            if (heard == w.heardAtFailure || w.sending.load()) continue;
            w.heardAtFailure = heard;
            w.sending.store(true);
            ++retold_;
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

#pragma once
// A side panel that follows observables while it is shown: each panel lists them in its constructor
// (watch), and showing and hiding the panel attaches and detaches the whole list.

#include "ui/Panel.h"

#include "core/model/Observer.h"
#include "core/model/ObserverHooks.h"

#include <cstdint>

class ObservingPanel : public Panel, public Observer {
public:
    ObservingPanel(int templateId, plat::Window* parent) : Panel(templateId, parent), hooks_(this) {}
    ~ObservingPanel() override { hooks_.detach(); }

    void attachHooks() override {
        Panel::attachHooks();
        hooks_.attach();
    }
    void detachHooks() override {
        hooks_.detach();
        Panel::detachHooks();
    }

protected:
    void watch(Observable& subject, std::int32_t eventId) { hooks_.watch(subject, eventId); }

private:
    ObserverHooks hooks_;
};

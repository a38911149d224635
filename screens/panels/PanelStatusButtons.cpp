/*
 * Builds the default side panel's column of status indicators. The constructor makes the
 * twenty-one indicators in child-id order, and that order must match places(). onInitDialog
 * creates each one as a child window, and layoutIndicators sizes it from its place at the panel's
 * full width, again on every WM_SIZE. reset pushes each indicator its own reset event. attachHooks
 * and detachHooks hook every indicator to its data sources, and attached_ keeps that to once.
 */
#include "screens/panels/PanelStatusButtons.h"

#include "resources/dialogs/panels/PanelTemplates.h"
#include "screens/panels/AudioSourceIndicator.h"
#include "screens/panels/BalancedPairsIndicator.h"
#include "screens/panels/BatteryIndicator.h"
#include "screens/panels/BiasFrequencyIndicator.h"
#include "screens/panels/BiasLevelIndicator.h"
#include "screens/panels/BiasModeIndicator.h"
#include "screens/panels/ClockIndicator.h"
#include "screens/panels/DigitalDecodeIndicator.h"
#include "screens/panels/FilterIndicator.h"
#include "screens/panels/GainIndicator.h"
#include "screens/panels/JobIndicator.h"
#include "screens/panels/LeadPairIndicator.h"
#include "screens/panels/LocationIndicator.h"
#include "screens/panels/MakerNameIndicator.h"
#include "screens/panels/PhoneSystemIndicator.h"
#include "screens/panels/PostJackIndicator.h"
#include "screens/panels/SequenceNameIndicator.h"
#include "screens/panels/StageIndicator.h"
#include "screens/panels/TargetIndicator.h"
#include "screens/panels/VolumeIndicator.h"
#include "screens/panels/WireGridIndicator.h"

#include "platform/base/Messages.h"
#include "platform/gui/GuiMessages.h"

const std::array<PanelStatusButtons::Place, PanelStatusButtons::kIndicatorCount>& PanelStatusButtons::places() {
    // The rows follow child-id order, not y: maker name (y 2) sits above battery (y 20). Each row
    // gives y, height and the event id passed to that indicator's update at reset.
    static const std::array<Place, kIndicatorCount> kPlaces{{
        {20, 18, 44},   // 2000 battery
        {38, 18, 47},   // 2001 clock
        {2, 18, 48},    // 2002 maker name
        {58, 18, 32},   // 2003 job
        {112, 18, 33},  // 2004 sequence
        {130, 18, 49},  // 2005 stage
        {76, 18, 34},   // 2006 location
        {94, 18, 35},   // 2007 target
        {150, 18, 24},  // 2008 bias mode
        {168, 18, 24},  // 2009 bias level
        {186, 18, 24},  // 2010 bias frequency
        {206, 18, 16},  // 2011 phone system
        {224, 18, 18},  // 2012 digital decode
        {242, 18, 18},  // 2013 audio source
        {260, 18, 17},  // 2014 volume
        {278, 18, 19},  // 2015 gain
        {296, 18, 19},  // 2016 filter
        {316, 34, 10},  // 2017 wire grid
        {350, 20, 10},  // 2018 binding posts
        {370, 20, 10},  // 2019 lead symbols
        {392, 100, 25}, // 2020 balanced pairs
    }};
    return kPlaces;
}

// The position of each indicator in this list is its index into places() and its child id minus
// 2000.
PanelStatusButtons::PanelStatusButtons(plat::Window* parent) : Panel(PanelTemplates::kStatusButtons, parent) {
    PanelTemplates::registerAll();
    indicators_ = {std::make_unique<BatteryIndicator>(),       std::make_unique<ClockIndicator>(),
                   std::make_unique<MakerNameIndicator>(),     std::make_unique<JobIndicator>(),
                   std::make_unique<SequenceNameIndicator>(),  std::make_unique<StageIndicator>(),
                   std::make_unique<LocationIndicator>(),      std::make_unique<TargetIndicator>(),
                   std::make_unique<BiasModeIndicator>(),      std::make_unique<BiasLevelIndicator>(),
                   std::make_unique<BiasFrequencyIndicator>(), std::make_unique<PhoneSystemIndicator>(),
                   std::make_unique<DigitalDecodeIndicator>(), std::make_unique<AudioSourceIndicator>(),
                   std::make_unique<VolumeIndicator>(),        std::make_unique<GainIndicator>(),
                   std::make_unique<FilterIndicator>(),        std::make_unique<WireGridIndicator>(),
                   std::make_unique<PostJackIndicator>(),      std::make_unique<LeadPairIndicator>(),
                   std::make_unique<BalancedPairsIndicator>()};
}

PanelStatusButtons::~PanelStatusButtons() {
    // Unhooks the indicators before they are destroyed with the panel.
    detachHooks();
}

bool PanelStatusButtons::onInitDialog() {
    Panel::onInitDialog();
    // Each child starts with an empty rectangle and id 2000 + i; layoutIndicators then gives it
    // its real place.
    for (int i = 0; i < kIndicatorCount; ++i)
        indicators_[static_cast<std::size_t>(i)]->create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{}, this,
                                                         kFirstChildId + i);
    layoutIndicators();
    return true;
}

plat::LResult PanelStatusButtons::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    // The base handles the message first; a resize then re-lays every indicator to the new client
    // width.
    const plat::LResult result = Panel::windowProc(message, w, l);
    if (message == plat::WM_SIZE) layoutIndicators();
    return result;
}

void PanelStatusButtons::layoutIndicators() {
    const int width = clientRect().width();
    for (int i = 0; i < kIndicatorCount; ++i) {
        StatusIndicator& indicator = *indicators_[static_cast<std::size_t>(i)];
        const Place& place = places()[static_cast<std::size_t>(i)];
        // A WM_SIZE can arrive before the children are created, so an indicator without a window
        // is skipped.
        if (indicator.exists()) indicator.moveWindow(plat::Rect::fromXywh(0, place.y, width, place.height), true);
    }
}

void PanelStatusButtons::reset() {
    Panel::reset();
    // Refreshes each indicator with its own reset event from the table.
    for (int i = 0; i < kIndicatorCount; ++i)
        indicators_[static_cast<std::size_t>(i)]->update(places()[static_cast<std::size_t>(i)].resetEvent);
}

void PanelStatusButtons::attachHooks() {
    Panel::attachHooks();
    // The base hooks are attached on every call, but the indicators only on the first call after a
    // detach, so they are never attached twice.
    if (attached_) return;
    attached_ = true;
    for (auto& indicator : indicators_)
        indicator->attachSources();
}

void PanelStatusButtons::detachHooks() {
    // Unhooks the indicators before the base, and only when they are attached, so a second call
    // (the destructor after an earlier detach) only reaches the base.
    if (attached_) {
        attached_ = false;
        for (auto& indicator : indicators_)
            indicator->detachSources();
    }
    Panel::detachHooks();
}

#pragma once
// LOC: the location of the sequence's target, else of the current target, else the current location
// (nothing for the job's root). A tap opens Location and Target Mapping while a job is open.

#include "screens/panels/StatusIndicator.h"
class LocationNode;

class LocationIndicator : public StatusIndicator {
public:
    static constexpr int kMappingCommand = 32832;
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;
    // The location shown; null for none or the root.
    static const LocationNode* shownLocation();

protected:
    bool hasTap() const override { return true; }
    void tap() override;
};

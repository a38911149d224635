#pragma once
// Receives the FDR results (replies 50/51 "first" and 58/59 "second") and hands them to the FDR model
// by length: 2 the scalar, 4 a single point, 128 a profile block, 1,024 or more a raw half.

#include "core/feature/BoardFeature.h"

class AnalogFDR;

class AnalogFDRResult : public BoardFeature {
public:
    AnalogFDRResult(FramedComm& link, AnalogFDR& fdr);
    ~AnalogFDRResult() override;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    AnalogFDR& fdr_;
};

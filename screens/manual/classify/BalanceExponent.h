#pragma once
// The balance exponent (the sequence screen calls it the balance sensitivity): how fast the balance
// bars shrink for pairs worse than the best one, 1-9, 9 from start-up; observers use event 61. The
// front-panel keys of the sequence classification screen set it.

#include "core/model/ObservableValues.h"

#include <cstdint>

inline constexpr std::int32_t kBalanceExponentEvent = 61;

ObservableByte& balanceExponentValue();

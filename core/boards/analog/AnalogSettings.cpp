/*
 * Defines the shared analog settings with their start values: capacitance is measured with the DMM
 * by default, FDR point 5 gives the capacitance, and FdrScalarResult starts at -1, meaning none
 * yet.
 */
#include "core/boards/analog/AnalogSettings.h"

ObservableInt CapacitanceByDmm{1};
ObservableByte FdrCapacitancePoint{5};
ObservableDouble FdrCapacitance{0.0};
ObservableByte FdrMode{0};
ObservableInt FdrRawDump{0};
ObservableInt FdrRoundedCurves{0};
ObservableInt FdrShowRange{0};
ObservableInt FdrScalarResult{-1};
ObservableInt ReplyHold{0};
ObservableDouble RunAdjustment{0.0};

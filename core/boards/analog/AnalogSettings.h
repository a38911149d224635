#pragma once
// Process-wide settings and values of the analog board features, read by the board models and set by
// the screens, the debug dialog and the start-up steps.

#include "core/model/ObservableValues.h"

// Non-zero: capacitance is measured with the DMM; 0: through a short FDR sweep.
extern ObservableInt CapacitanceByDmm;
// The FDR point whose single sample gives the capacitance (n = (point - 1) / 4).
extern ObservableByte FdrCapacitancePoint;
// The capacitance in farads from the last single-point correction; the largest double = none yet.
extern ObservableDouble FdrCapacitance;
// What the last raw FDR result is: 0 measurement on 80K, 1-3 its standards, 4 on 20K, 5-7 its standards.
extern ObservableByte FdrMode;
// Non-zero: each measured raw FDR result is also written to a text file.
extern ObservableInt FdrRawDump;
// Non-zero: FDR traces are drawn with rounded curves (the debug dialog's "Rounded Curves").
extern ObservableInt FdrRoundedCurves;
// The FDR range the FDR screen shows: 0 Short, 1 Long (the debug dialog's "Show FDR").
extern ObservableInt FdrShowRange;
// The last two-byte FDR result (classification scalar or profile impedance); -1 = none yet.
extern ObservableInt FdrScalarResult;
// Non-zero while a manual worker moves the pair with the knob: DMM replies are refused (NLJD at 1).
extern ObservableInt ReplyHold;
// Reset to 0 by the manual audio, DMM, NLJD and RF level tests when they start, read while they run;
// the Right and Left panel keys add +1.0 / -1.0 while a test runs.
extern ObservableDouble RunAdjustment;

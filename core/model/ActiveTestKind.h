#pragma once
// The kind of the active test screen, observed with EventId::ActiveTestKind: 0 none, 1-11 the manual
// test screens, 12-19 the sequence test screens. Screens set it when they come up; the dialog colours
// ask the two predicates.

#include "core/model/ObservableValues.h"

extern ObservableByte ActiveTestKind;

// ActiveTestKind is 1 to 10 (kind 11 counts as neither manual nor sequence).
bool isManualTestKind();
// ActiveTestKind is 12 to 19.
bool isSequenceTestKind();

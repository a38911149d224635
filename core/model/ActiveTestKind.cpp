/*
 * One shared test kind starts at 0; two range checks read its current value.
 */
#include "core/model/ActiveTestKind.h"

ObservableByte ActiveTestKind{0};

bool isManualTestKind() {
    const int kind = ActiveTestKind.get();
    return kind >= 1 && kind <= 10;
}

bool isSequenceTestKind() {
    const int kind = ActiveTestKind.get();
    return kind >= 12 && kind <= 19;
}

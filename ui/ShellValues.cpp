/*
 * Each value is a function-local static created on first use; the capture status starts at its
 * default colour.
 */
#include "ui/ShellValues.h"

ObservableInt& currentPanelValue() {
    static ObservableInt value;
    return value;
}

ObservableByte& displayModeValue() {
    static ObservableByte value;
    return value;
}

ObservableInt& captureStatusValue() {
    static ObservableInt value(kCaptureStatusDefault);
    return value;
}

#include "ui/ShellValues.h"

ObservableInt& currentPanelValue() {
    static ObservableInt value;
    return value;
}

ObservableByte& displayModeValue() {
    static ObservableByte value;
    return value;
}

#pragma once
// The process-wide values that the main screen owns or initialises when it is created. Screens, panels
// and menu commands read and observe them; each observer picks its event id when it attaches.

#include "core/model/ObservableValues.h"

#include <string>

struct ShellSettings {
    static ShellSettings& instance();

    ObservableInt testRunning;        // nonzero while a manual or sequence test runs
    ObservableInt currentStage;       // sequence stage 0..4 (event 49)
    ObservableInt selectedStage;      // the stage chosen on the Sequence page
    ObservableInt saveStage;          // the stage of "Save Data to a Target"
    ObservableInt fdrCalibrationMode; // 0/1
    ObservableInt dmmCalibrationMode; // 0/1
    ObservableInt debugOutput;        // the debug-output switch
    ObservableByte pairsMode;         // 0 all pairs, 1 balanced pairs, 2 single pair
    ObservableInt continuousMode;     // the display options' "Continuous"
    ObservableByte shieldWireChoice;  // wires against the shield: 0 all available, 1 selected, 2 none
    ObservableByte earthWireChoice;   // wires against earth ground, the same choices
    ObservableByte optionLock;        // nonzero locks the pairs mode and the display choice
    ObservableInt storageRoot;        // file browsers: 1 "\USB", 0 "\CF"
    ObservableInt audioValue;         // the Audio screens' value
    ObservableInt traceDrawing;       // FDR and spectrum trace drawing
    ObservableInt fdrDebug;
    ObservableInt capacitanceByDmm;
    ObservableInt fdrSetting;            // read by capacitance-by-FDR and the FDR correction
    ObservableByte compareMode;          // manual compare view (event 65)
    ObservableByte compareDifference;    // manual difference mode (event 66)
    ObservableByte seqCompareMode;       // (event 67)
    ObservableByte seqCompareDifference; // (event 68)
    ObservableByte seqCompareSource;     // (event 69)
    ObservableByte seqCompareStage;      // (event 70)
    ObservableString helpPage;
    ObservableString helpContents;
    ObservableString helpFolder;
};

#pragma once
// Dialog templates of the manual test screens. registerAll() adds them; it may be called again after
// another library registered a stand-in under the same id, and then puts these back on top.

class ManualTemplates {
public:
    static constexpr int kManualDmm = 160;

    // Items every manual screen's template has (DlgManual's): the status line under the title, the
    // Start/Stop button, and the pair strips beside the lists: the pairs, the wires against lead 12
    // (shield), against lead 11 (earth ground).
    static constexpr int kStatusId = 1061;
    static constexpr int kStartStopId = 1066;
    static constexpr int kPairsStripId = 1051;
    static constexpr int kLead12StripId = 1585;
    static constexpr int kLead11StripId = 1583;

    // Items of the DMM screen (160).
    // The pairs view: the column headings (VDC, VAC, R, C) over the pair list.
    static constexpr int kDmmPairVdcHeadingId = 1075;
    static constexpr int kDmmPairVacHeadingId = 1077;
    static constexpr int kDmmPairResHeadingId = 1079;
    static constexpr int kDmmPairCapHeadingId = 1080;
    static constexpr int kDmmPairListId = 1052;
    // The shield and earth view: the titles, wire choices and row labels, the column headings over the
    // shield list, and the two lists.
    static constexpr int kDmmShieldTitleId = 1577;
    static constexpr int kDmmShieldChoiceId = 1094;
    static constexpr int kDmmShieldLabelId = 1578;
    static constexpr int kDmmShieldVdcHeadingId = 1076;
    static constexpr int kDmmShieldVacHeadingId = 1078;
    static constexpr int kDmmShieldResHeadingId = 1081;
    static constexpr int kDmmShieldCapHeadingId = 1082;
    static constexpr int kDmmShieldListId = 1579;
    static constexpr int kDmmEarthTitleId = 1588;
    static constexpr int kDmmEarthChoiceId = 1093;
    static constexpr int kDmmEarthLabelId = 1584;
    static constexpr int kDmmEarthListId = 1580;
    // The large reading, the Tests, Range and Dwell choices with their labels, the view toggle.
    static constexpr int kDmmReadingId = 1063;
    static constexpr int kDmmTestsLabelId = 1008;
    static constexpr int kDmmTestsId = 1009;
    static constexpr int kDmmRangeLabelId = 1084;
    static constexpr int kDmmRangeId = 1085;
    static constexpr int kDmmDwellLabelId = 1087;
    static constexpr int kDmmDwellId = 1088;
    static constexpr int kDmmViewToggleId = 1581;
    // The currents of single wires: the column headings (IDC, IAC), the wire strip and the list.
    static constexpr int kDmmIdcHeadingId = 1089;
    static constexpr int kDmmIacHeadingId = 1090;
    static constexpr int kDmmWireStripId = 1582;
    static constexpr int kDmmCurrentListId = 1054;
    // The two message lines.
    static constexpr int kDmmMessage1Id = 1343;
    static constexpr int kDmmMessage2Id = 1344;
    // The hardware notice over everything, and its button.
    static constexpr int kDmmNoticeId = 1576;
    static constexpr int kDmmNoticeOkId = 141;

    static void registerAll();
};
